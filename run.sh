#!/usr/bin/env bash
# Builds what is needed and starts a program:
#   ./run.sh [EditQRB|Kaboomer] [ARGS...]
# The editor is the default; the arguments go to the program unchanged,
# but for two cases that use the user's own file, the one the desktop
# starter opens, in ${XDG_DATA_HOME:-~/.local/share}/EditQRB: no arguments,
# and for the viewer a lone picture number that names no folder
# (./run.sh Kaboomer 7 shows picture 7 of it). It is made from the sample
# pictures the first time (or taken over from an earlier run.sh's
# build*/demo/) and never made again, whichever tree is built, so the
# pictures saved in it stay.
# Run as root it first installs the Debian packages of the run group of
# packages.txt that are missing; otherwise it names them and stops.
# It builds the programs alone, no tests or benchmarks: in build/ when
# that is configured (./test.sh makes it), otherwise in build-run/ (the run
# preset of CMakePresets.json). RUN_BUILD names another build tree; JOBS
# the build jobs, every core unless it says otherwise.
set -euo pipefail
source "$(dirname "$0")/scripts/lib/build.sh"
root=$QRB_ROOT

program=EditQRB
case "${1:-}" in
  EditQRB | Kaboomer)
    program=$1
    shift
    ;;
esac

# A window needs a desktop; without one, say how else to see the programs.
if [[ ${QRB_DISPLAY:-} != headless && -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  cat >&2 <<END
run.sh: there is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set),
so $program has nowhere to open its window. Two other ways to see it:
  ./web.sh serve
      the page with both programs, in a browser, on http://127.0.0.1:8000/
  QRB_DISPLAY=headless QRB_INPUT=script.txt ./run.sh ...
      no window: a script of keys and clicks drives it, and shots show the
      screen (README.md, "Without a screen", and docs/harness.md)
END
  exit 1
fi

"$root/scripts/packages.sh" --for run.sh run

build=${RUN_BUILD:-}
if [[ -z $build ]]; then
  build=$root/build
  [[ -f $build/CMakeCache.txt ]] || build=$root/build-run
fi
# A tree made before is built as it is: build/ is ./test.sh's, with its
# tests, and RUN_BUILD may name any other.
[[ -f $build/CMakeCache.txt ]] || configure_preset run "$build"
build_tree "$build" "$program"

own="${XDG_DATA_HOME:-$HOME/.local/share}/EditQRB"
# An earlier run.sh kept its file in the build tree (build*/demo/): the
# newest such file holds the pictures saved before, so it becomes the
# user's own instead of a new sample, and none seems lost.
make_own() {
  [[ -e "$own/Resource.qrb" ]] && return
  local earlier
  earlier=$(ls -t "$root"/build/demo/Resource.qrb "$root"/build-run/demo/Resource.qrb \
    2>/dev/null | head -1 || true)
  if [[ -n $earlier ]]; then
    mkdir -p "$own"
    cp -p "$earlier" "$own/.Resource.qrb.part"
    mv "$own/.Resource.qrb.part" "$own/Resource.qrb"
    echo "run.sh: the pictures saved in $earlier are now in $own/Resource.qrb" >&2
    return
  fi
  build_tree "$build" qrb
  "$build/bin/qrb" sample "$own"
}
if [[ $# -eq 0 ]]; then
  make_own
  set -- "$own"
elif [[ $program == Kaboomer && $# -eq 1 && $1 =~ ^[0-9]+$ && ! -e $1 ]]; then
  make_own
  set -- "$own" "$1"
fi

exec "$build/bin/$program" "$@"
