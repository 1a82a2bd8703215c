#!/usr/bin/env bash
# Installs tn26-config into a temporary root with dpkg -x and starts the installed window offscreen
# with a temporary HOME: its stored files must appear in that home's data directory and nowhere
# else; the layout, the menu entry and the metainfo are checked on the way.
#   installed_package_test.sh SOURCE_DIR BUILD_DIR   the .deb is made from "cmake --install"
#   installed_package_test.sh SOURCE_DIR FILE.deb    that package (make package passes its own)
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

if [[ $2 == *.deb ]]; then
  deb=$2
else
  stage=$work/stage
  DESTDIR=$stage cmake --install "$2" --prefix /usr >/dev/null
  mkdir "$stage/DEBIAN"
  cat >"$stage/DEBIAN/control" <<CONTROL
Package: tn26-config
Version: $(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
Architecture: $(dpkg --print-architecture)
Maintainer: TN26 tool developers <tn26@example.com>
Description: configuration tool for a video character-overlay unit (test build)
CONTROL
  deb=$work/tn26-config.deb
  dpkg-deb --root-owner-group -Zgzip -z1 --build "$stage" "$deb" >/dev/null
fi

root=$work/root
dpkg -x "$deb" "$root"
share=$root/usr/share
for file in usr/bin/tn26-config usr/bin/tn26-sim usr/bin/tn26ctl \
  usr/share/bash-completion/completions/tn26ctl \
  usr/share/applications/com.example.tn26config.desktop \
  usr/share/metainfo/com.example.tn26config.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/tn26-config.svg; do
  [ -e "$root/$file" ] || fail "the package lacks /$file"
done
for size in 16 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/tn26-config.png
  [ -e "$png" ] || fail "the package lacks the ${size}px icon"
  file "$png" | grep -q "$size x $size" || fail "the ${size}px icon is $(file -b "$png")"
done
for page in tn26-config tn26-sim tn26ctl; do
  compgen -G "$share/man/man1/$page.1*" >/dev/null || fail "the package lacks the manual page of $page"
done
desktop-file-validate "$share/applications/com.example.tn26config.desktop"
# The Ansible collection where Ansible looks by default; its modules' documentation loads from there.
collection=$share/ansible/collections/ansible_collections/tn26/overlay
for file in galaxy.yml README.md meta/runtime.yml plugins/modules/unit.py plugins/modules/unit_info.py \
  plugins/module_utils/tn26ctl.py plugins/module_utils/written_record.py; do
  [ -f "$collection/$file" ] || fail "the package lacks the collection's $file"
done
[ -z "$(find "$collection" -name __pycache__)" ] || fail "the package holds the collection's __pycache__"
if command -v ansible-doc >/dev/null; then
  for module in unit unit_info; do
    HOME=$work ANSIBLE_COLLECTIONS_PATH=$share/ansible/collections ANSIBLE_LOCAL_TEMP=$work/ansible-tmp \
      ansible-doc "tn26.overlay.$module" >"$work/doc.txt" 2>&1 ||
      fail "ansible-doc tn26.overlay.$module: $(cat "$work/doc.txt")"
    grep -q "plugins/modules/$module.py" "$work/doc.txt" || fail "ansible-doc tn26.overlay.$module: $(cat "$work/doc.txt")"
  done
fi
appstreamcli validate --no-net "$share/metainfo/com.example.tn26config.metainfo.xml" >/dev/null ||
  fail "appstreamcli: $(appstreamcli validate --no-net "$share/metainfo/com.example.tn26config.metainfo.xml")"

# Installed, the program's directory is not the user's to write: read-only, and for root (who
# writes anywhere) the program runs as an ordinary user.
chmod 555 "$root/usr/bin"
home=$work/home
mkdir -m 700 "$home" "$work/runtime"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$home" "$work/runtime"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
data=$home/.local/share/tn26-config
[ ! -e "$data" ] || fail "the data directory exists before the first start"
(cd "$work" && exec env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR="$work/runtime" \
  QT_QPA_PLATFORM=offscreen "${as_user[@]}" "$root/usr/bin/tn26-config" >"$work/run.log" 2>&1) &
program=$!
for _ in $(seq 200); do
  [ -e "$data/btl.dat" ] && break
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
sleep 0.5
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
[ -e "$data/btl.dat" ] || fail "no btl.dat in $data; the program said: $(cat "$work/run.log")"
[ "$(cat "$data/btl.dat")" = $'"5"\r' ] || fail "btl.dat holds $(od -c "$data/btl.dat")"
stored=$(find "$work" \( -iname btl.dat -o -iname com.txt -o -iname end.txt -o -iname cs.txt \) -printf '%P\n' | sort)
[ "$stored" = "$(cd "$work" && find "$data" -type f -printf "home/.local/share/tn26-config/%P\n" | sort)" ] ||
  fail "stored files outside the data directory: $stored"
echo "installed from $(basename "$deb"): stored files in ~/.local/share/tn26-config: $(ls "$data" | tr '\n' ' ')"
