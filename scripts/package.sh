#!/usr/bin/env bash
# Builds the Debian package from a copy of the source tree in the build folder, so that the
# package build's own files (obj-*/, debian/tn26-config/, the debhelper logs) never land in the
# tree: dpkg-buildpackage works in that copy and leaves its results beside it, in PACKAGE_DIR.
#   package.sh PACKAGE_DIR JOBS
set -euo pipefail
package_dir=$1
jobs=$2
source=$package_dir/source
rm -rf "$source"
mkdir -p "$source"
# The files of the tree as they stand, changes not yet committed included; nothing ignored.
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
  tar --null -T - -cf - | tar -xf - -C "$source"
(cd "$source" && DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -b -us -uc)
rm -rf "$source"
version=$(dpkg-parsechangelog -S Version)
lintian --fail-on error "$package_dir/tn26-config_${version}_"*.changes
bash tests/package/installed_package_test.sh . \
  "$package_dir/tn26-config_${version}_$(dpkg --print-architecture).deb"
