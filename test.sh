#!/usr/bin/env bash
# Builds everything and runs the whole suite (build/), then builds again with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs the unit tests
# under them (build-asan/), then fuzzes every fuzz target briefly
# (build-fuzz/), then builds the page and runs its tests (build-web/); each
# tree is a preset of CMakePresets.json. Run as root it first installs the
# Debian packages of packages.txt that are missing; otherwise it names them
# and stops.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/lib/build.sh

# Configures and builds one tree of CMakePresets.json, then runs its tests,
# as many at once as JOBS: build_and_test PRESET TREE
build_and_test() {
  configure_preset "$1" "$2"
  build_preset "$1"
  ctest --preset "$1" -j"$JOBS"
}

# Names a phase and reports how long the one before it took.
phase_started=$SECONDS
phase() {
  echo "   (took $((SECONDS - phase_started)) s)"
  phase_started=$SECONDS
  echo "== $1"
}

echo "== Debian packages (packages.txt)"
scripts/packages.sh --for test.sh run test web

phase "Release build and the whole suite (build/)"
build_and_test release build

phase "Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
build_and_test asan build-asan

phase "Every fuzz target briefly (build-fuzz/)"
scripts/fuzz-brief.sh

phase "The web page in headless Chromium (build-web/)"
./web.sh
/usr/bin/python3 tests/web/run_parallel.py

phase "test.sh: all passed in $SECONDS s"
