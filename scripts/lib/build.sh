# shellcheck shell=bash
# The one way the scripts configure and build a tree. Source it; it sets
# QRB_ROOT (the sources) and JOBS and defines functions:
#   configure_preset PRESET TREE     TREE from a configure preset of
#                                    CMakePresets.json
#   configure_tree TREE CMAKE-ARG... TREE with cmake's own arguments
#   build_tree TREE [TARGET...]      builds TREE, every target unless named

QRB_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Build and test jobs: every core unless JOBS says otherwise.
export JOBS=${JOBS:-$(nproc)}

# A new tree is made for Ninja, which keeps every core busy across targets;
# a tree made before keeps its generator.
configure_tree() {
  local tree=$1 generator=()
  shift
  [[ -f $tree/CMakeCache.txt ]] || generator=(-G Ninja)
  cmake -B "$tree" "${generator[@]}" "$@"
}

configure_preset() {
  configure_tree "$2" -S "$QRB_ROOT" --preset "$1"
}

build_tree() {
  local tree=$1 targets=()
  shift
  (($#)) && targets=(--target "$@")
  cmake --build "$tree" -j"$JOBS" "${targets[@]}"
}
