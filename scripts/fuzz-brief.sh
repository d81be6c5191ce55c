#!/usr/bin/env bash
# The fuzz targets as part of the test suite: builds them, replays the saved
# crash inputs, then fuzzes each for 10 seconds from a scratch copy of its
# seed corpus, so the tree stays as it was; as many targets at once as JOBS
# (every core unless it says otherwise), each fuzzer being one process.
# Exits non-zero on any crash and keeps the scratch directory, with the
# crash input, for a look.
set -euo pipefail
source "$(dirname "$0")/lib/fuzz.sh"

"$FUZZ_ROOT/scripts/packages.sh" --for fuzz-brief.sh run test
build_fuzzers
scratch=$(mktemp -d "${TMPDIR:-/tmp}/qrb-fuzz-brief-XXXXXX")
replay_regressions "$scratch" || { echo "fuzz-brief.sh: kept $scratch" >&2; exit 1; }

failed=0
running=0
for target in "${FUZZ_TARGETS[@]}"; do
  if ((running >= JOBS)); then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_fuzzer "$target" 10 "$scratch/corpus/$target" "$scratch/artifacts/$target" \
    "$scratch/$target.log" &
  running=$((running + 1))
done
for ((; running > 0; running--)); do
  wait -n || failed=1
done
if [[ $failed -ne 0 ]]; then
  echo "fuzz-brief.sh: a target crashed; kept $scratch" >&2
  exit 1
fi
rm -rf "$scratch"
echo "fuzz-brief.sh: every fuzz target ran without a crash"
