#!/usr/bin/env bash
# Proves that the simulation library links no OpenGL: its archives leave no GL, EGL or libepoxy
# function undefined, and programs linked without kinemo_gfx need none of their shared libraries.
#
#   no_gl_test.sh --archives ARCHIVE... --programs PROGRAM...
set -euo pipefail

gl_symbol='^(gl[A-Z]|egl[A-Z]|epoxy_)'
gl_library='^lib(GL|EGL|GLX|OpenGL|GLdispatch|epoxy)[.-]'
failed=0
mode=

for file in "$@"; do
  case $file in
    --archives | --programs) mode=$file; continue ;;
  esac
  [ -f "$file" ] || { echo "missing: $file"; failed=1; continue; }
  if [ "$mode" = --archives ]; then
    undefined=$(nm -u -P "$file" 2>/dev/null | awk '$2 == "U" { print $1 }' | sort -u)
    # An archive that calls nothing outside itself would mean nm read nothing.
    [ -n "$undefined" ] || { echo "$file: nm lists no undefined symbol"; failed=1; continue; }
    found=$(grep -E "$gl_symbol" <<<"$undefined" || true)
    if [ -n "$found" ]; then
      echo "$file calls OpenGL, EGL or libepoxy:"; sed 's/^/  /' <<<"$found"; failed=1
    else
      echo "$file: no GL symbol among $(wc -l <<<"$undefined") undefined"
    fi
  else
    needed=$(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    grep -q '^libc\.so' <<<"$needed" || { echo "$file: readelf lists no libc among NEEDED"; failed=1; continue; }
    found=$(grep -E "$gl_library" <<<"$needed" || true)
    if [ -n "$found" ]; then
      echo "$file needs $(tr '\n' ' ' <<<"$found")"; failed=1
    else
      echo "$file needs $(tr '\n' ' ' <<<"$needed")"
    fi
  fi
done
exit $failed
