#!/usr/bin/env bash
# Installs the library from the build tree into a temporary prefix, then builds and runs the
# consumer project against it twice: through find_package(kinemo) and through pkg-config. A
# consumer asking for a version the installed one is not compatible with must not configure.
#
#   consumer_test.sh BUILD_DIR
set -euo pipefail

build=$1
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --component kinemo --prefix "$tmp/prefix" >/dev/null
[ -f "$tmp/prefix/include/kinemo/physics/kinemo.h" ] || { echo "headers not installed"; exit 1; }

echo "--- find_package(kinemo 0.1)"
cmake -S "$here/consumer" -B "$tmp/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$tmp/prefix" >/dev/null
cmake --build "$tmp/cmake" >/dev/null
"$tmp/cmake/consumer"

echo "--- pkg-config kinemo"
export PKG_CONFIG_PATH=$(dirname "$(find "$tmp/prefix" -name kinemo.pc)")
read -r -a flags <<<"$(pkg-config --cflags --libs kinemo)"
c++ -std=c++20 "$here/consumer/main.cpp" "${flags[@]}" -o "$tmp/consumer-pkgconfig"
"$tmp/consumer-pkgconfig"

echo "--- find_package(kinemo 0.2) is refused"
if cmake -S "$here/consumer" -B "$tmp/newer" -G Ninja -DCMAKE_PREFIX_PATH="$tmp/prefix" \
  -DKINEMO_WANTED=0.2 >"$tmp/newer.log" 2>&1; then
  echo "a consumer asking for kinemo 0.2 configured against $(pkg-config --modversion kinemo)"
  exit 1
fi
grep -q 'kinemoConfig.cmake, version: ' "$tmp/newer.log"
echo "refused: $(grep -o 'kinemoConfig.cmake, version: .*' "$tmp/newer.log")"
