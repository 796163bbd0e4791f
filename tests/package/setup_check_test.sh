#!/usr/bin/env bash
# The set-up check must notice packages that the build needs and the list lacks: run it on a copy
# of the list without PACKAGES and expect it to fail naming each of them.
#
#   setup_check_test.sh "PACKAGE..." SETUP_SCRIPT BUILD_DIR...
set -euo pipefail

read -r -a packages <<<"$1"
setup=$2
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cp "$setup" "$tmp/setup.sh"
for package in "${packages[@]}"; do
  grep -qw -- "$package" "$setup" || { echo "$setup does not list $package"; exit 1; }
  sed -i "s/\(^\|[[:space:]]\)$package\([[:space:]]\|$\)/\1\2/" "$tmp/setup.sh"
  if grep -qw -- "$package" "$tmp/setup.sh"; then
    echo "could not take $package out of the list"
    exit 1
  fi
done

if output=$(bash "$(dirname "$0")/setup_covers_build.sh" "$tmp/setup.sh" "$@"); then
  echo "the check passed on a list without ${packages[*]}:"
  echo "$output"
  exit 1
fi
echo "$output"
for package in "${packages[@]}"; do
  grep -q "^$package is used by the build (.*) but .* does not install it$" <<<"$output" ||
    { echo "the check did not name $package"; exit 1; }
done
