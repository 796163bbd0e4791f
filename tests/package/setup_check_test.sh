#!/usr/bin/env bash
# The set-up check must notice a package that the build needs and the list lacks: run it on a
# copy of the list without PACKAGE and expect it to fail naming PACKAGE.
#
#   setup_check_test.sh PACKAGE SETUP_SCRIPT BUILD_DIR...
set -euo pipefail

package=$1
setup=$2
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

grep -qw -- "$package" "$setup" || { echo "$setup does not list $package"; exit 1; }
sed "s/\(^\|[[:space:]]\)$package\([[:space:]]\|$\)/\1\2/" "$setup" >"$tmp/setup.sh"
if grep -qw -- "$package" "$tmp/setup.sh"; then
  echo "could not take $package out of the list"
  exit 1
fi

if output=$(bash "$(dirname "$0")/setup_covers_build.sh" "$tmp/setup.sh" "$@"); then
  echo "the check passed on a list without $package:"
  echo "$output"
  exit 1
fi
echo "$output"
grep -q "^$package is used by the build (.*) but .* does not install it$" <<<"$output"
