# shellcheck shell=bash
# The one way the scripts configure and build a tree. Source it; it sets
# QRB_ROOT (the sources) and JOBS and defines functions:
#   configure_preset PRESET TREE     TREE from a configure preset of
#                                    CMakePresets.json
#   configure_tree TREE CMAKE-ARG... TREE with cmake's own arguments
#   build_preset PRESET [TARGET...]  builds the preset's own tree, the build
#                                    preset's targets unless named
#   build_tree TREE [TARGET...]      builds any tree, every target unless
#                                    named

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

# A build preset builds with its configure preset's environment (the web
# tree's emscripten finds its Node modules through NODE_PATH there).
build_preset() {
  local preset=$1 targets=()
  shift
  (($#)) && targets=(--target "$@")
  (cd "$QRB_ROOT" && cmake --build --preset "$preset" -j"$JOBS" "${targets[@]}")
}

build_tree() {
  local tree=$1 targets=()
  shift
  (($#)) && targets=(--target "$@")
  cmake --build "$tree" -j"$JOBS" "${targets[@]}"
}
