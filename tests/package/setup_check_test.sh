#!/usr/bin/env bash
# The set-up check must notice packages that a command's build needs and its list lacks: run it on
# a copy of the lists without PACKAGES and expect it to fail naming each of them.
#
#   setup_check_test.sh game|test "PACKAGE..." PACKAGES_SCRIPT BUILD_DIR... [-- PROGRAM...]
set -euo pipefail

command=$1
read -r -a packages <<<"$2"
setup=$3
shift 3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cp "$setup" "$tmp/packages.sh"
for package in "${packages[@]}"; do
  grep -qw -- "$package" "$setup" || { echo "$setup does not list $package"; exit 1; }
  sed -i "s/\(^\|[[:space:]]\)$package\([[:space:]]\|$\)/\1\2/" "$tmp/packages.sh"
  if grep -qw -- "$package" "$tmp/packages.sh"; then
    echo "could not take $package out of the list"
    exit 1
  fi
done

if output=$(bash "$(dirname "$0")/setup_covers_build.sh" "$tmp/packages.sh" "$command" "$@"); then
  echo "the check passed on a list without ${packages[*]}:"
  echo "$output"
  exit 1
fi
echo "$output"
for package in "${packages[@]}"; do
  grep -q "^$package is used by the build (.*) but .* does not list it for $command$" <<<"$output" ||
    { echo "the check did not name $package"; exit 1; }
done
