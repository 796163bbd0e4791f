#!/usr/bin/env bash
# Builds the game (incrementally) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh game
# Only the game: the tests and benchmarks need packages that playing does not.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKINEMO_BUILD_TESTS=OFF -DKINEMO_BUILD_BENCH=OFF >/dev/null
cmake --build build --target rundel
exec build/bin/rundel "$@"
