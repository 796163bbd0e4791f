#!/usr/bin/env bash
# kinemo_c.h on its own in a C99 translation unit: it compiles with every warning as an error,
# and defines no macro of its own besides its guard, KM_API and the KINEMO_C_VERSION ones, so that
# nothing of the library's internals lands in a C program's namespace.
#
#   header_test.sh SOURCE_DIR
set -euo pipefail

source_dir=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

printf '#include <stdint.h>\n' >"$tmp/plain.c"
printf '#include "physics/flat/kinemo_c.h"\n' >"$tmp/with_header.c"
flags=(-std=c99 -Wall -Wextra -pedantic -Werror -I "$source_dir")
gcc "${flags[@]}" -c "$tmp/with_header.c" -o "$tmp/with_header.o"

gcc "${flags[@]}" -dM -E "$tmp/plain.c" | sort >"$tmp/plain.macros"
gcc "${flags[@]}" -dM -E "$tmp/with_header.c" | sort >"$tmp/with_header.macros"
extra=$(comm -13 "$tmp/plain.macros" "$tmp/with_header.macros" | awk '{print $2}' | sed 's/(.*//' |
  grep -v -x -E 'KINEMO_C_H|KM_API|KINEMO_C_VERSION(_MAJOR|_MINOR|_PATCH)?' || true)
if [ -n "$extra" ]; then
  echo "kinemo_c.h defines macros a C program does not need:"
  echo "$extra" | head -20
  exit 1
fi
echo "kinemo_c.h compiles as C99 and defines only its own macros"
