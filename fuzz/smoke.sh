#!/usr/bin/env bash
# Runs the fuzzers side by side for a while each, from the seed corpus in fuzz/seeds
# plus what earlier runs of the same build folder found. Fails when one of them finds a
# crash, a sanitizer report or a broken invariant, and says where it kept that input.
#   fuzz/smoke.sh BUILD_DIR [SECONDS]      BUILD_DIR configured with -DKALVENTO_FUZZ=ON
set -euo pipefail
build=$(cd "${1:?usage: fuzz/smoke.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
seeds=$here/seeds

# What setup.sh's test mode sets, for a run of this script on its own.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/../tests/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# target, seed folder, options of its own
targets=("m3u_reader m3u -max_len=8192" "ini_reader ini" "collation collation"
  "merge m3u -max_len=8192" "relayed_text relayed_text -max_len=16384")

# Each playlist input is a load with a commit and each INI input a file replaced: in memory
# when the machine offers it, so the disk does not set the pace.
scratch_parent=/dev/shm
[ -d "$scratch_parent" ] && [ -w "$scratch_parent" ] || scratch_parent=$build
scratch=$(mktemp -d "$scratch_parent/kalvento-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

declare -A pids
for target in "${targets[@]}"; do
  read -r name seed_dir options <<<"$target"
  work=$build/fuzz-runs/$name
  mkdir -p "$work/corpus" "$work/findings"
  # New inputs go to the first folder (the build's), never to the seeds in the repository.
  # shellcheck disable=SC2086
  TMPDIR=$scratch "$build/bin/fuzz_$name" -max_total_time="$seconds" -timeout=60 \
    -print_final_stats=1 -artifact_prefix="$work/findings/" $options \
    "$work/corpus" "$seeds/$seed_dir" >"$work/log" 2>&1 &
  pids[$name]=$!
done

failed=0
for target in "${targets[@]}"; do
  name=${target%% *}
  work=$build/fuzz-runs/$name
  if wait "${pids[$name]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
    coverage=$(grep -o 'DONE *cov: [0-9]*' "$work/log" | grep -o '[0-9]*$' || true)
    echo "fuzz_$name: ${runs:-?} inputs in $seconds s, ${coverage:-?} edges covered, nothing found"
  else
    failed=$((failed + 1))
    echo "fuzz_$name FOUND A FAULT; the end of its log ($work/log):"
    grep -v 'NEW_FUNC' "$work/log" | tail -n 60
    echo "the input is kept in $work/findings/; replay it with: $build/bin/fuzz_$name FILE"
  fi
done
echo "fuzz: $((${#targets[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
