#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) in build-fuzz/ and runs
# each one for a set time on its corpus. The tree's corpora are only read: new inputs go to
# build-fuzz/corpus/<target>/, crashes, leaks and hangs to build-fuzz/findings/<target>/.
#
#   scripts/fuzz.sh [-t SECONDS] [--merge] [TARGET...]
#     -t, --time SECONDS  run time per target (default 60)
#     --merge             afterwards fold the new inputs that add coverage into fuzz/corpus/
#     TARGET              names as in fuzz/CMakeLists.txt (reply_list, card_reply, ...); default all
# Exits 1 when a target left a finding.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

seconds=60
merge=0
targets=()
while (($#)); do
  case $1 in
    -t | --time) seconds=$2; shift 2 ;;
    --merge) merge=1; shift ;;
    -h | --help) sed -n '2,11s/^# \{0,1\}//p' "$0"; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[[ $seconds =~ ^[0-9]+$ ]] || { echo "the run time is a number of seconds" >&2; exit 2; }

PACKAGES+=(clang) # brings the libFuzzer and sanitizer runtimes
ensure_packages

FUZZ_BUILD=${STAMPWISE_FUZZ_BUILD_DIR:-$REPO_ROOT/build-fuzz}
if ((${#targets[@]} == 0)); then
  for folder in "$REPO_ROOT"/fuzz/corpus/*/; do targets+=("$(basename "$folder")"); done
fi

log "Building ${targets[*]} with clang in $FUZZ_BUILD"
export CCACHE_DIR=${CCACHE_DIR:-$REPO_ROOT/.cache/ccache}
cmake -S "$REPO_ROOT" -B "$FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DSTAMPWISE_FUZZ=ON -DSTAMPWISE_BENCHMARKS=OFF >/dev/null
cmake --build "$FUZZ_BUILD" --target "${targets[@]/#/fuzz_}"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for target in "${targets[@]}"; do
  corpus=$FUZZ_BUILD/corpus/$target
  findings=$FUZZ_BUILD/findings/$target
  logfile=$FUZZ_BUILD/fuzz-$target.log
  mkdir -p "$corpus" "$findings"
  dict=()
  [[ -f $REPO_ROOT/fuzz/dict/$target.dict ]] && dict=(-dict="$REPO_ROOT/fuzz/dict/$target.dict")
  log "Fuzzing $target for ${seconds}s (log: $logfile)"
  if "$FUZZ_BUILD/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" "${dict[@]}" "$corpus" "$REPO_ROOT/fuzz/corpus/$target" >"$logfile" 2>&1; then
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$logfile" | tail -2 || true
  else
    failed+=("$target")
    grep -E 'ERROR: |runtime error|broken property|SUMMARY|Test unit written' "$logfile" | head -8 || true
  fi
  if ((merge)); then
    "$FUZZ_BUILD/fuzz/fuzz_$target" -merge=1 "$REPO_ROOT/fuzz/corpus/$target" "$corpus" >>"$logfile" 2>&1
  fi
done

log "Findings"
if ! find "$FUZZ_BUILD/findings" -type f | grep .; then
  echo "none"
fi
if ((${#failed[@]})); then
  echo "Targets with findings: ${failed[*]}" >&2
  echo "Keep a finding's input in fuzz/findings/<target>/ (not replayed) until the parser is mended." >&2
  exit 1
fi
