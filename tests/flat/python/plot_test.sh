#!/usr/bin/env bash
# Runs the drawing example, which plots a chain on a slope with matplotlib, into a temporary folder
# and checks that what it wrote is a PNG.
#
#   plot_test.sh PYTHON EXAMPLE
set -euo pipefail
python=$1
example=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$python" "$example" "$tmp/chain.png"
[ "$(head -c 8 "$tmp/chain.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || { echo "not a PNG"; exit 1; }
echo "$(stat -c %s "$tmp/chain.png") bytes of PNG"
