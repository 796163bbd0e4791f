#!/usr/bin/env bash
# Builds the C programs tests/flat/c/chain.c and queries.c with gcc as C11 against kinemo_c.h and
# libkinemo_c.so, runs each (leak checking on when the flags add AddressSanitizer), and checks that
# the library exports the km functions and nothing else.
#
#   c_program_test.sh SOURCE_DIR LIBRARY_DIR "SANITIZER_FLAGS"
set -euo pipefail

source_dir=$1
library_dir=$2
read -r -a sanitize <<<"${3:-}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for program in chain queries; do
  gcc -std=c11 -Wall -Wextra -pedantic -Werror "${sanitize[@]}" -I "$source_dir" \
    "$source_dir/tests/flat/c/$program.c" -L "$library_dir" -lkinemo_c -lm -Wl,-rpath,"$library_dir" -o "$tmp/$program"
  ASAN_OPTIONS=detect_leaks=1 "$tmp/$program"
done

# Besides the km functions only the symbol version's own name, KINEMO_C_0, is defined.
others=$(nm -D --defined-only "$library_dir/libkinemo_c.so" | awk '$3 !~ /^km/ && $3 != "KINEMO_C_0" {print $3}')
if [ -n "$others" ]; then
  echo "libkinemo_c.so exports more than the km functions:"
  echo "$others" | head -20
  exit 1
fi
echo "libkinemo_c.so exports $(nm -D --defined-only "$library_dir/libkinemo_c.so" | grep -c ' km') km functions"
