#!/usr/bin/env bash
# Builds what is needed and starts a program:
#   ./run.sh [EditQRB|Kaboomer] [ARGS...]
# The editor is the default; the arguments go to the program unchanged,
# but for two cases that use the sample file in build/demo/, made once: no
# arguments, and for the viewer a lone picture number that names no folder
# (./run.sh Kaboomer 7 shows picture 7 of the sample file). RUN_BUILD
# (build) names the build tree.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
build="${RUN_BUILD:-$root/build}"

program=EditQRB
case "${1:-}" in
  EditQRB | Kaboomer)
    program=$1
    shift
    ;;
esac
case "$program" in
  EditQRB) sources=editor ;;
  Kaboomer) sources=viewer ;;
esac

if [[ ! -f "$root/$sources/CMakeLists.txt" ]]; then
  echo "run.sh: $program cannot be built yet: there is no $sources/CMakeLists.txt" >&2
  exit 1
fi

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" -j"$(nproc)" --target "$program"

demo="$build/demo"
make_sample() {
  if [[ ! -f "$demo/Resource.qrb" ]]; then
    cmake --build "$build" -j"$(nproc)" --target qrb
    "$build/bin/qrb" sample "$demo"
  fi
}
if [[ $# -eq 0 ]]; then
  make_sample
  set -- "$demo"
elif [[ $program == Kaboomer && $# -eq 1 && $1 =~ ^[0-9]+$ && ! -e $1 ]]; then
  make_sample
  set -- "$demo" "$1"
fi

exec "$build/bin/$program" "$@"
