#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need; does nothing when all are present.
# "deps.sh pictures" adds what taking the README's pictures needs (a screen grab and a key press
# under the virtual display); "deps.sh windows" what the Windows build and its tests under Wine
# need (make windows). The Linux build and tests need neither, so they never pull in Wine.
set -eu
packages=(
  cmake make g++ lld pkg-config clang clang-format libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-l10n-tools qt6-tools-dev qt6-translations-l10n libudev-dev libfontconfig-dev libfreetype-dev
  debhelper dpkg-dev lintian desktop-file-utils appstream librsvg2-bin file
  libgtest-dev libgmock-dev libbenchmark-dev ser2net bash-completion ansible-core yamllint python3-pycodestyle
  fonts-noto-cjk fonts-arphic-uming
  xvfb xauth
)
case "${1:-}" in
  pictures) packages+=(imagemagick xdotool) ;;
  windows) packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools ninja-build wine wine64 nsis fontconfig) ;;
esac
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
