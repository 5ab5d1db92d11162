#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehavior-
# Sanitizer) and runs them. Usage:
#   scripts/fuzz.sh                 replay every seed corpus, then fuzz each target 30 s
#   scripts/fuzz.sh SECONDS [NAME...]   fuzz each (or the named) target SECONDS
#   scripts/fuzz.sh --hours H       fuzz every target H hours (all at once)
#   scripts/fuzz.sh --replay        only replay the seed corpora
# Targets run side by side, one process each. What they find goes to
# build/fuzz/crashes/<name>/; the growing corpora live in build/fuzz/corpus/<name>.
# The summary gives executions and crashes per target; the exit status is 1
# when any target crashed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"

seconds=30
replay_only=0
case "${1:-}" in
  --hours) seconds=$(awk "BEGIN { print int(${2:?hours} * 3600) }"); shift 2 ;;
  --replay) replay_only=1; shift ;;
  [0-9]*) seconds="$1"; shift ;;
esac

build="$root/build/fuzz"
mapfile -t all < <(cd "$root/tests/fuzz" && ls ./*_fuzz.cpp | sed 's|^\./||; s|_fuzz\.cpp$||')
names=("$@")
[ ${#names[@]} -eq 0 ] && names=("${all[@]}")

echo "== build fuzz targets (clang)"
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
[ -f "$build/CMakeCache.txt" ] || generator+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRIMORDIAL_FUZZ=ON \
  -DPRIMORDIAL_TESTS=OFF -DPRIMORDIAL_BENCH=OFF -DPRIMORDIAL_WERROR=OFF >/dev/null
targets=()
for n in "${names[@]}"; do targets+=("fuzz_$n"); done
cmake --build "$build" -j "${PRIMORDIAL_JOBS:-$(nproc)}" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0

echo "== replay the seed corpora"
for n in "${names[@]}"; do
  if ! "$build/fuzz/fuzz_$n" -runs=0 "$root/tests/fuzz/corpus/$n" >"$build/replay-$n.log" 2>&1; then
    echo "fuzz_$n: a seed input fails; see $build/replay-$n.log"
    status=1
  fi
done
[ "$replay_only" = 1 ] && exit $status

echo "== fuzz ${names[*]} for ${seconds} s each"
pids=()
for n in "${names[@]}"; do
  mkdir -p "$build/corpus/$n" "$build/crashes/$n"
  (cd "$build/crashes/$n" &&
    "$build/fuzz/fuzz_$n" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/crashes/$n/" "$build/corpus/$n" "$root/tests/fuzz/corpus/$n" \
      >"$build/fuzz-$n.log" 2>&1) &
  pids+=($!)
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || true
done

printf '%-12s %14s %8s\n' target executions crashes
for n in "${names[@]}"; do
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/fuzz-$n.log" | awk '{ print $2 }' | tail -1)
  crashes=$(find "$build/crashes/$n" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  printf '%-12s %14s %8s\n' "$n" "${runs:-?}" "$crashes"
  if [ "$crashes" != 0 ] || [ -z "$runs" ]; then
    status=1
    echo "fuzz_$n: see $build/fuzz-$n.log"
  fi
done
exit $status
