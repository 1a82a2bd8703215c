#!/usr/bin/env bash
# Installs the Debian packages the Windows build and its tests under Wine need beyond "make deps";
# does nothing when all are present. Kept apart so that the Linux build alone never pulls in Wine.
set -eu
packages=(
  g++-mingw-w64-x86-64-posix mingw-w64-tools ninja-build dpkg-dev
  wine wine64 nsis xvfb xauth fontconfig fonts-noto-cjk
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
