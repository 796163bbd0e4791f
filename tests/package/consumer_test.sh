#!/usr/bin/env bash
# Installs the library from the build tree into a temporary prefix, then builds and runs the
# consumer project against it: kinemo alone through find_package(kinemo) and through pkg-config,
# with no OpenGL package to be found and none in the programs' dynamic section; then the program
# that draws, through find_package(kinemo COMPONENTS gfx) and pkg-config kinemo-gfx; then a C
# program against libkinemo_c.so.0 through pkg-config kinemo-c alone and through kinemo::c. A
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
# Of the C interface only its public header is installed, not the library's inside.
internal=$(find "$tmp/prefix/include" -name 'kinemo_c_*.h')
[ -z "$internal" ] || { echo "internal headers of libkinemo_c.so installed: $internal"; exit 1; }

# pkg-config sees libpng and zlib and the installed kinemo, nothing of OpenGL.
mkdir "$tmp/pc-no-gl"
for module in libpng zlib; do
  cp -L "$(pkg-config --variable=pcfiledir $module)/$module.pc" "$tmp/pc-no-gl/"
done
installed_pc=$(dirname "$(find "$tmp/prefix" -name kinemo.pc)")
no_gl=(env PKG_CONFIG_LIBDIR="$tmp/pc-no-gl:$installed_pc" PKG_CONFIG_PATH=)
if "${no_gl[@]}" pkg-config --exists epoxy || "${no_gl[@]}" pkg-config --exists egl; then
  echo "hiding libepoxy and EGL from pkg-config did not work"; exit 1
fi

echo "--- find_package(kinemo 0.1), no OpenGL to be found"
"${no_gl[@]}" cmake -S "$here/consumer" -B "$tmp/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$tmp/prefix" >/dev/null
cmake --build "$tmp/cmake" >/dev/null
"$tmp/cmake/consumer"

echo "--- pkg-config kinemo, no OpenGL to be found"
read -r -a flags <<<"$("${no_gl[@]}" pkg-config --cflags --libs kinemo)"
c++ -std=c++20 "$here/consumer/main.cpp" "${flags[@]}" -o "$tmp/consumer-pkgconfig"
"$tmp/consumer-pkgconfig"
bash "$here/no_gl_test.sh" --programs "$tmp/cmake/consumer" "$tmp/consumer-pkgconfig"

echo "--- find_package(kinemo 0.1 COMPONENTS gfx)"
cmake -S "$here/consumer" -B "$tmp/cmake-gfx" -G Ninja -DCMAKE_PREFIX_PATH="$tmp/prefix" \
  -DKINEMO_CONSUMER_DRAWS=ON >/dev/null
cmake --build "$tmp/cmake-gfx" >/dev/null
"$tmp/cmake-gfx/draws"

echo "--- pkg-config kinemo-gfx"
export PKG_CONFIG_PATH=$installed_pc
read -r -a flags <<<"$(pkg-config --cflags --libs kinemo-gfx)"
c++ -std=c++20 "$here/consumer/draws.cpp" "${flags[@]}" -o "$tmp/draws-pkgconfig"
"$tmp/draws-pkgconfig"

echo "--- pkg-config kinemo-c: a C program with nothing else"
library=$(find "$tmp/prefix" -name libkinemo_c.so.0)
[ -n "$library" ] || { echo "libkinemo_c.so.0 not installed"; exit 1; }
[ -e "$(dirname "$library")/libkinemo_c.so" ] || { echo "no development link libkinemo_c.so"; exit 1; }
readelf -d "$library" | grep -q 'SONAME.*\[libkinemo_c.so.0\]' || { echo "the soname is not libkinemo_c.so.0"; exit 1; }
if objdump -T "$library" | awk '$NF ~ /^km/' | grep -v -q KINEMO_C_0; then
  echo "km functions outside the symbol version KINEMO_C_0"; exit 1
fi
read -r -a flags <<<"$(pkg-config --cflags --libs kinemo-c)"
cc -std=c11 -Wall -Werror "$here/../flat/c/chain.c" "${flags[@]}" -o "$tmp/chain-pkgconfig"
LD_LIBRARY_PATH=$(dirname "$library") "$tmp/chain-pkgconfig"

echo "--- find_package(kinemo 0.1) and kinemo::c"
cmake -S "$here/consumer" -B "$tmp/cmake-c" -G Ninja -DCMAKE_PREFIX_PATH="$tmp/prefix" -DKINEMO_CONSUMER_C=ON >/dev/null
cmake --build "$tmp/cmake-c" >/dev/null
"$tmp/cmake-c/chain"

echo "--- find_package(kinemo 0.2) is refused"
if cmake -S "$here/consumer" -B "$tmp/newer" -G Ninja -DCMAKE_PREFIX_PATH="$tmp/prefix" \
  -DKINEMO_WANTED=0.2 >"$tmp/newer.log" 2>&1; then
  echo "a consumer asking for kinemo 0.2 configured against $(pkg-config --modversion kinemo)"
  exit 1
fi
grep -q 'kinemoConfig.cmake, version: ' "$tmp/newer.log"
echo "refused: $(grep -o 'kinemoConfig.cmake, version: .*' "$tmp/newer.log")"
