#!/usr/bin/env bash
# Builds the Debian package of EditQRB, Kaboomer and qrb:
#   scripts/package.sh
# A Release tree of the programs alone in build-package/ (no tests, no
# benchmarks; the package preset of CMakePresets.json), then CPack writes
# build-package/package/qrb-pictures_*.deb, and lintian, when it is
# installed, must report no error and no warning on it. What goes into it is cmake/install.cmake; installed, it lives
# under /usr.
#   dpkg -i build-package/package/qrb-pictures_*.deb    (as root)
#   dpkg -r qrb-pictures
set -euo pipefail
source "$(dirname "$0")/lib/build.sh"
cd "$QRB_ROOT"
tree=build-package

scripts/packages.sh --for package.sh run

configure_preset package "$tree"
build_preset package
rm -f "$tree"/package/*.deb
(cd "$tree" && cpack -G DEB -B "$PWD/package")
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$tree"/package/*.deb
else
  echo "package.sh: lintian is not installed, the package is not checked" >&2
fi
ls "$tree"/package/*.deb
