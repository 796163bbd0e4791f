#!/usr/bin/env bash
# Installs the Debian packages a command needs, if any are missing: `source scripts/setup.sh game`
# from run.sh, `source scripts/setup.sh test` from test.sh (the lists are in packages.sh). Uses
# sudo only when not already root.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"
packages_for "${1:?which command to set up for: game or test}"

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
