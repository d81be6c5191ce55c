#!/usr/bin/env bash
# Builds everything and runs the whole suite (build/), then builds again with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs the unit tests
# under them (build-asan/), then fuzzes every fuzz target briefly
# (build-fuzz/). Run as root it first installs the Debian packages of
# packages.txt that are missing; otherwise it names them and stops.
set -euo pipefail
cd "$(dirname "$0")"

# Build and test jobs: every core unless JOBS says otherwise.
JOBS=${JOBS:-$(nproc)}

# Configures (when needed) and builds one tree: build_tree DIR CMAKE-OPTIONS...
build_tree() {
  local dir=$1
  shift
  cmake -S . -B "$dir" "$@"
  cmake --build "$dir" -j"$JOBS"
}

# Names a phase and reports how long the one before it took.
phase_started=$SECONDS
phase() {
  echo "   (took $((SECONDS - phase_started)) s)"
  phase_started=$SECONDS
  echo "== $1"
}

echo "== Debian packages (packages.txt)"
./packages.sh --for test.sh run test web

phase "Release build and the whole suite (build/)"
build_tree build -DCMAKE_BUILD_TYPE=Release -DQRB_UNITY_TESTS=ON
ctest --test-dir build --output-on-failure -j"$JOBS" --no-tests=error --timeout 600

phase "Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
build_tree build-asan -DQRB_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DQRB_BUILD_BENCH=OFF -DQRB_UNITY_TESTS=ON
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$JOBS" --no-tests=error --timeout 600 -LE e2e

phase "Every fuzz target briefly (build-fuzz/)"
fuzz/run_brief.sh

phase "The web page in headless Chromium (build-web/)"
WEB_JOBS=$JOBS ./web.sh
/usr/bin/python3 -m unittest discover -v -s tests/web -p "*_test.py"

phase "test.sh: all passed in $SECONDS s"
