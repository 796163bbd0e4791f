#!/usr/bin/env bash
# The public header brings none of the library's internals along. The compiler lists every header
# physics/kinemo.h includes, directly or not; none may come from a detail/ folder, except the two
# that hold the types of members of public classes and no interface (mass_bookkeeping.h for
# TMass's last member, live_count.h for TColEvent's count of live events), nor be the record
# reader of the file loaders. A new detail header is covered the day it is written.
#
#   public_header_test.sh CXX SOURCE_DIR
set -euo pipefail

cxx=$1
cd "$2"
included=$("$cxx" -std=c++20 -I . -H -fsyntax-only -x c++ physics/kinemo.h 2>&1 >/dev/null |
  sed -n 's|^\.\+ \./||p' | sort -u)
[ -n "$included" ] || { echo "the compiler listed no header of the library"; exit 1; }

allowed='physics/core/detail/(mass_bookkeeping|live_count)\.h'
internal=$(echo "$included" | grep -E '(^|/)detail/|^platform/record_reader\.h$' | grep -v -x -E "$allowed" || true)
if [ -n "$internal" ]; then
  echo "physics/kinemo.h brings in internal headers:"
  echo "$internal"
  exit 1
fi
echo "physics/kinemo.h includes $(echo "$included" | wc -l) headers of the library, none internal"
