#!/usr/bin/env bash
# Builds the game (incrementally) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target rundel
exec build/bin/rundel "$@"
