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
# lintian warns that it runs as root, which says nothing of the package;
# as root it checks a copy of the package as the unprivileged user nobody.
lint() {
  if [[ $(id -u) -ne 0 ]] || ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1; then
    lintian --fail-on error,warning "$@"
    return
  fi
  local scratch status=0
  scratch=$(mktemp -d)
  cp "$@" "$scratch"
  chown -R nobody:nogroup "$scratch"
  (cd "$scratch" && HOME=$scratch TMPDIR=$scratch setpriv --reuid=nobody --regid=nogroup \
    --clear-groups -- lintian --fail-on error,warning "${@##*/}") || status=$?
  rm -rf "$scratch"
  return "$status"
}
if command -v lintian >/dev/null; then
  lint "$tree"/package/*.deb
else
  echo "package.sh: lintian is not installed, the package is not checked" >&2
fi
ls "$tree"/package/*.deb
