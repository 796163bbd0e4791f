#!/usr/bin/env bash
# Builds the kinemo wheel offline from a copy of bindings/python with the build tree's
# libkinemo_c.so.0 put inside it, installs the wheel into a fresh virtual environment, and runs the
# example there with nothing in the environment that points at the library or the sources.
#
#   wheel_test.sh PYTHON SOURCE_DIR LIBRARY [SANITIZER_RUNTIME]
#
# PYTHON is the system's interpreter, with Debian's setuptools, wheel, build and venv. A sanitized
# library needs its runtime loaded first; that (and only that) is passed on then.
set -euo pipefail

python=$1
source_dir=$2
library=$3
runtime=${4:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cp -r "$source_dir/bindings/python" "$tmp/src"
rm -rf "$tmp/src/kinemo/__pycache__"
cp -L "$library" "$tmp/src/kinemo/libkinemo_c.so.0"
if ! (cd "$tmp" && "$python" -m build --wheel --no-isolation --outdir "$tmp/dist" "$tmp/src") >"$tmp/build.log" 2>&1; then
  cat "$tmp/build.log"
  exit 1
fi
wheels=("$tmp"/dist/kinemo-0.1.0-*.whl)
wheel=${wheels[0]}
[ -f "$wheel" ] || { echo "no wheel was built"; ls "$tmp/dist"; exit 1; }
echo "built $(basename "$wheel")"
case "$wheel" in *-py3-none-linux_*.whl) ;; *) echo "the wheel is not one for any Python 3 on this platform"; exit 1 ;; esac
# The listing is read whole: grep -q stopping at the first match would break the pipe under pipefail.
listing=$("$python" -m zipfile -l "$wheel")
grep -q 'kinemo/libkinemo_c.so.0' <<<"$listing" || { echo "the wheel lacks the library"; exit 1; }
# Type checkers take the package as typed (py.typed) and read the raw functions' declarations.
for typed in py.typed _functions.pyi; do
  grep -q "kinemo/$typed " <<<"$listing" || { echo "the wheel lacks kinemo/$typed"; exit 1; }
done

"$python" -m venv "$tmp/venv"
"$tmp/venv/bin/python" -m pip install --no-index --quiet "$wheel"

clean=(env -i PATH=/usr/bin:/bin HOME="$tmp")
[ -n "$runtime" ] && clean+=(LD_PRELOAD="$runtime" ASAN_OPTIONS=detect_leaks=0)
cd "$tmp"
loaded=$("${clean[@]}" "$tmp/venv/bin/python" -c 'import kinemo; print(kinemo.__version__, kinemo.raw.library._name)')
echo "loaded: $loaded"
case "$loaded" in "0.1.0 $tmp/venv/"*"/kinemo/libkinemo_c.so.0") ;; *) echo "not the wheel's own library"; exit 1 ;; esac
"${clean[@]}" "$tmp/venv/bin/python" "$source_dir/bindings/python/examples/chain_on_zone.py" >"$tmp/example.out"
grep -q . "$tmp/example.out" || { echo "the example printed nothing"; exit 1; }
head -n 3 "$tmp/example.out"

# mypy takes the installed package as typed (py.typed) and checks the example against it, raw
# functions included, with nothing but the virtual environment to find it in.
if "$python" -m mypy --version >/dev/null 2>&1; then
  mkdir "$tmp/typed"
  cp "$source_dir/bindings/python/examples/chain_on_zone.py" "$tmp/typed/"
  if ! (cd "$tmp/typed" && "$python" -m mypy --strict --cache-dir=/dev/null --python-executable "$tmp/venv/bin/python" \
    chain_on_zone.py) >"$tmp/mypy.out" 2>&1; then
    cat "$tmp/mypy.out"
    exit 1
  fi
  echo "mypy --strict takes the installed package as typed"
else
  echo "no mypy here: the installed package's types are not checked"
fi

# Without the library anywhere, the import says so.
rm "$(dirname "${loaded#0.1.0 }")/libkinemo_c.so.0"
if "${clean[@]}" "$tmp/venv/bin/python" -c 'import kinemo' 2>"$tmp/missing.err"; then
  echo "kinemo imported without its library"; exit 1
fi
grep -q "ImportError: kinemo cannot find its C library libkinemo_c.so.0" "$tmp/missing.err" || { cat "$tmp/missing.err"; exit 1; }
echo "without its library the import says so"
