#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
# Starts a virtual X display when there is none, so that the window tests have a screen. The
# display must not reset when its last client leaves: while it resets it refuses connections, and
# a window test starting in that moment would abort.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh test
cmake -S . -B build/check -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKINEMO_SANITIZE=ON -DKINEMO_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build/check

ctest_cmd=(ctest --test-dir build/check --output-on-failure -j "$(nproc)" "$@")
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "${ctest_cmd[@]}"
fi
exec "${ctest_cmd[@]}"
