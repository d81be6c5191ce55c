#!/usr/bin/env bash
# Fuzzes every target for SECONDS each (default 60), after building them in
# build-fuzz/ with clang and replaying the saved crash inputs. Corpora grow
# in build-fuzz/corpus/, crash inputs land in build-fuzz/artifacts/.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
source "$(dirname "$0")/lib/fuzz.sh"

SECONDS_EACH=${1:-60}
if ! [[ $SECONDS_EACH =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS]   (whole seconds for each target, default 60)" >&2
  exit 2
fi

"$FUZZ_ROOT/scripts/packages.sh" --for fuzz.sh run test

build_fuzzers
mkdir -p "$FUZZ_BUILD/logs"
replay_regressions "$FUZZ_BUILD/logs"

failed=0
for target in "${FUZZ_TARGETS[@]}"; do
  run_fuzzer "$target" "$SECONDS_EACH" "$FUZZ_BUILD/corpus/$target" "$FUZZ_BUILD/artifacts/$target" \
    "$FUZZ_BUILD/logs/$target.log" || failed=1
done
if [[ $failed -ne 0 ]]; then
  echo "fuzz.sh: a target crashed; keep its input in fuzz/regressions/<target>/" >&2
  exit 1
fi
echo "fuzz.sh: no crash"
