#!/usr/bin/env bash
# Fails when a command's build uses a file of a Debian package that scripts/packages.sh neither
# lists for that command nor pulls in through the dependencies of the packages it lists.
# Recommends do not count, since setup.sh installs with --no-install-recommends. Such a package is
# on this machine only because someone installed it by hand, and a fresh machine stops at
# configure, link or run time without it.
#
#   setup_covers_build.sh PACKAGES_SCRIPT game|test BUILD_DIR... [-- PROGRAM...]
#
# What the build uses: the package configurations that find_package loaded (the *_DIR entries of
# the CMake cache), the compilers, ninja and the programs the project finds (clang++, pkg-config),
# the libraries the build links (cache entries and imported targets alike), the files the compiler
# driver adds to a link, the shared libraries of the programs it built and of the PROGRAMs named,
# and, for the tests, the tools the test run and the packaging call by name.
set -euo pipefail

setup=$1
command=$2
shift 2
builds=()
while (($#)) && [ "$1" != "--" ]; do
  builds+=("$1")
  shift
done
[ "${1:-}" != "--" ] || shift
programs=("$@")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

# The command's list as bash reads it, so that comments and line breaks inside it do not matter.
mapfile -t listed < <(bash -c 'source "$1" && packages_for "$2" && printf "%s\n" "${packages[@]}"' _ "$setup" "$command")
if ((${#listed[@]} == 0)); then
  echo "No packages for $command in $setup" >&2
  exit 1
fi

# Every package that installing the list brings: the listed ones and their dependencies, without
# recommends and suggests. apt-cache knows the installed packages even without package lists.
if ! depends=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
  --no-replaces --no-enhances "${listed[@]}" 2>&1); then
  echo "apt-cache cannot resolve the list of $setup:" >&2
  echo "$depends" >&2
  exit 1
fi
declare -A installs=()
while read -r name; do installs[${name%%:*}]=1; done < <(grep -v '^ ' <<<"$depends")

files=()
add_file() {
  case $1 in
    "$source_dir"/*) ;;  # the project's own files
    /*) if [ -e "$1" ]; then files+=("$1"); fi ;;
  esac
}

for build in "${builds[@]}"; do
  cache=$build/CMakeCache.txt
  [ -f "$cache" ] || continue
  linked=$(sed -n 's/^ *LINK_LIBRARIES = //p' "$build/build.ninja" 2>/dev/null | tr ' ' '\n' | grep '^/' | sort -u || true)
  for lib in $linked; do add_file "$lib"; done

  while IFS= read -r dir; do
    for config in "$dir"/*Config.cmake "$dir"/*-config.cmake; do
      if [ -f "$config" ]; then
        add_file "$config"
        break
      fi
    done
  done < <(sed -n 's/^[A-Za-z0-9_]*_DIR:PATH=\(\/.*\)$/\1/p' "$cache")

  # Programs count when they are compilers or the build tool, or the project's own finds (clang++,
  # pkg-config). Archivers, linkers and other binary tools that CMake picks among alternatives
  # (llvm-ar where it is installed) fall back to the GNU ones the compiler brings. A library counts
  # when the build links it: FindOpenGL's GLU, say, is found where it is installed but not needed.
  while IFS='=' read -r entry path; do
    if [[ -x $path && ! $path =~ \.(so|a)(\.|$) ]]; then
      if [[ $entry != CMAKE_* || $entry =~ ^CMAKE_[A-Z]+_COMPILER:|^CMAKE_MAKE_PROGRAM: ]]; then
        add_file "$path"
      fi
    elif grep -qxF "$path" <<<"$linked"; then
      add_file "$path"
    fi
  done < <(grep -E '^[A-Za-z0-9_]+:FILEPATH=/' "$cache")

  # The compiler driver adds files of its own to every link, clang's sanitizer and fuzzer runtimes
  # among them, which no build file names: ask it what it adds with the tree's sanitizer flags.
  # (A compiler given on the command line is a STRING entry, so the loop above may miss it.)
  compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$cache")
  if [ -n "$compiler" ]; then
    add_file "$compiler"
    mapfile -t sanitize < <(grep -ohE -- '-fsanitize=[a-z,_-]+' "$build/build.ninja" | sort -u)
    while IFS= read -r path; do
      if [ -f "$path" ]; then add_file "$path"; fi
    done < <("$compiler" "${sanitize[@]}" -### -x c++ /dev/null -o /dev/null 2>&1 | tr ' "' '\n\n' | grep '^/')
  fi

  for program in "$build"/bin/*; do
    [[ -f $program && -x $program ]] || continue
    while IFS= read -r lib; do add_file "$lib"; done < <(ldd "$program" 2>/dev/null | sed -n 's/.*=> \(\/[^ ]*\).*/\1/p')
  done
done

for program in "${programs[@]}"; do
  while IFS= read -r lib; do add_file "$lib"; done < <(ldd "$program" 2>/dev/null | sed -n 's/.*=> \(\/[^ ]*\).*/\1/p')
done

missing_tools=()
tools=()
[ "$command" != test ] || tools=(xvfb-run xauth Xvfb cpack dpkg-shlibdeps dpkg-deb file desktop-file-validate nm readelf)
for tool in "${tools[@]}"; do
  if path=$(command -v "$tool"); then add_file "$path"; else missing_tools+=("$tool"); fi
done

# The names dpkg may know a file by: as given, with its links resolved, and with or without /usr
# in front, since on a merged /usr the package database may hold either spelling.
aliases() {
  local p
  for p in "$1" "$(readlink -f "$1")"; do
    echo "$p"
    case $p in
      /usr/lib/* | /usr/bin/* | /usr/sbin/*) echo "${p#/usr}" ;;
      /lib/* | /bin/* | /sbin/*) echo "/usr$p" ;;
    esac
  done
}

mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -u)
declare -A names_of=()
for f in "${files[@]}"; do names_of[$f]=$(aliases "$f"); done
declare -A owners=()
while IFS= read -r line; do
  owners[${line#*: }]=${line%%: /*}
done < <(printf '%s\n' "${names_of[@]}" | sort -u | xargs dpkg -S 2>/dev/null | grep -v '^diversion by')

declare -A missing=()
unowned=()
for f in "${files[@]}"; do
  found=""
  while IFS= read -r name; do
    found=${owners[$name]:-}
    [ -z "$found" ] || break
  done <<<"${names_of[$f]}"
  if [ -z "$found" ]; then
    unowned+=("$f")
    continue
  fi
  ok=""
  IFS=', ' read -r -a packages <<<"$found"
  for p in "${packages[@]}"; do
    [ -z "${installs[${p%%:*}]:-}" ] || ok=1
  done
  [ -n "$ok" ] || missing[${packages[0]%%:*}]=$f
done

status=0
for p in $(printf '%s\n' "${!missing[@]}" | sort); do
  echo "$p is used by the build (${missing[$p]}) but $setup does not list it for $command"
  status=1
done
for f in "${unowned[@]}"; do
  echo "$f is used by the build but belongs to no Debian package"
  status=1
done
for tool in "${missing_tools[@]}"; do
  echo "$tool is not installed; the tests or the packaging call it"
  status=1
done
if ((status == 0)); then
  echo "${#files[@]} files used by the build, all from packages that $setup lists for $command"
fi
exit $status
