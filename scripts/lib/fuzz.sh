# shellcheck shell=bash
# Shared by fuzz.sh and fuzz-brief.sh: building the fuzz targets in
# build-fuzz/ (the fuzz preset), replaying the saved crash inputs and running
# one target for a while. Source it; it defines functions and changes nothing.

source "$(dirname "${BASH_SOURCE[0]}")/build.sh"
FUZZ_ROOT=$QRB_ROOT
FUZZ_BUILD=$FUZZ_ROOT/build-fuzz
# Filled by build_fuzzers from the list CMake writes: every target, and the
# longest input each is given.
FUZZ_TARGETS=()
declare -A FUZZ_MAX_LEN=()

export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

build_fuzzers() {
  configure_preset fuzz "$FUZZ_BUILD" >/dev/null
  build_preset fuzz
  local target max_len
  FUZZ_TARGETS=()
  FUZZ_MAX_LEN=()
  while read -r target max_len; do
    FUZZ_TARGETS+=("$target")
    FUZZ_MAX_LEN[$target]=$max_len
  done <"$FUZZ_BUILD/fuzz_targets.txt"
}

# Runs every saved crash input once through its target: replay_regressions SCRATCH
replay_regressions() {
  local scratch=$1 target inputs
  for target in "${FUZZ_TARGETS[@]}"; do
    shopt -s nullglob
    inputs=("$FUZZ_ROOT/fuzz/regressions/$target"/*)
    shopt -u nullglob
    [[ ${#inputs[@]} -eq 0 ]] && continue
    echo "== $target: replaying ${#inputs[@]} saved crash inputs"
    if ! TMPDIR=$scratch "$FUZZ_BUILD/bin/$target" "${inputs[@]}" >"$scratch/$target.replay.log" 2>&1; then
      tail -n 40 "$scratch/$target.replay.log"
      echo "fuzz: $target fails on a saved crash input (log: $scratch/$target.replay.log)" >&2
      return 1
    fi
  done
}

# Fuzzes one target for SECONDS from CORPUS (which grows), crash inputs into
# ARTIFACTS, the log into LOG; prints the final stats in one line:
# run_fuzzer TARGET SECONDS CORPUS ARTIFACTS LOG
run_fuzzer() {
  local target=$1 seconds=$2 corpus=$3 artifacts=$4 log=$5 status=0
  mkdir -p "$corpus" "$artifacts" "$corpus.tmp"
  cp -n "$FUZZ_ROOT/fuzz/corpus/$target"/* "$corpus"/ 2>/dev/null || true
  TMPDIR=$corpus.tmp "$FUZZ_BUILD/bin/$target" "$corpus" -max_total_time="$seconds" -timeout=10 \
    -max_len="${FUZZ_MAX_LEN[$target]}" -print_final_stats=1 -artifact_prefix="$artifacts/" \
    >"$log" 2>&1 || status=$?
  rmdir "$corpus.tmp" 2>/dev/null || true
  local runs per_second coverage
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  per_second=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1)
  printf '%-22s %10s executions in %ss (%s/s), %s, corpus %s files\n' "$target" "${runs:-?}" \
    "$seconds" "${per_second:-?}" "${coverage:-cov: ?}" "$(find "$corpus" -type f | wc -l)"
  if [[ $status -ne 0 ]]; then
    grep -m 1 -E 'ERROR|fuzz check failed|runtime error' "$log" || tail -n 20 "$log"
    echo "fuzz: $target failed (exit $status); crash input in $artifacts, log $log" >&2
  fi
  return $status
}
