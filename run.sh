#!/usr/bin/env bash
# Builds what is needed and starts a program:
#   ./run.sh [EditQRB|Kaboomer] [ARGS...]
# The editor is the default; the arguments go to the program unchanged.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
build="$root/build"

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
cmake --build "$build" -j2 --target "$program"

# A run given no directory gets the sample file in build/demo/, made once.
if [[ $# -eq 0 ]]; then
  demo="$build/demo"
  if [[ ! -f "$demo/Resource.qrb" ]]; then
    cmake --build "$build" -j2 --target qrb
    "$build/bin/qrb" sample "$demo"
  fi
  set -- "$demo"
fi

exec "$build/bin/$program" "$@"
