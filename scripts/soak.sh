#!/usr/bin/env bash
# Soak: plays the whole autoplay chain again and again under AddressSanitizer
# and UndefinedBehaviorSanitizer for a given time, then reports what the
# sanitizers said, the game's error lines and the resident memory over time.
#   scripts/soak.sh [MINUTES] [EXTRA GAME OPTIONS...]     (default 10 minutes)
# Each run starts on the save the previous one left (a new seed each time), so
# the chain wraps round as a player's would. Memory is sampled every 10 s into
# build/soak/memory.csv (seconds since start, run, resident KB); logs of each
# run are in build/soak/. The exit status is 1 when a sanitizer reported.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
minutes="${1:-10}"
shift || true
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DPRIMORDIAL_SANITIZE=ON \
  -DPRIMORDIAL_BENCH=OFF -DPRIMORDIAL_WERROR=ON >"$root/build/soak-build.log"
game="$root/build/sanitize/primordial"
out="$root/build/soak"
rm -rf "$out"
mkdir -p "$out/save"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:exitcode=99"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=99"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"

start=$(date +%s)
end=$((start + minutes * 60))
echo "seconds,run,rss_kb" >"$out/memory.csv"
run=0
reports=0
while [ "$(date +%s)" -lt "$end" ]; do
  run=$((run + 1))
  left=$((end - $(date +%s)))
  log="$out/run-$run.log"
  # A run that would outlast the soak is stopped (SIGINT) at its end.
  timeout -s INT "$((left + 5))" "$game" --headless --autoplay --seed "$run" --save-dir "$out/save" "$@" \
    >"$log" 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$rss" ] && echo "$(($(date +%s) - start)),$run,$rss" >>"$out/memory.csv"
    sleep 10 & wait $! || true
  done
  wait "$pid" && rc=0 || rc=$?
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log"; then
    reports=$((reports + 1))
    echo "run $run: sanitizer report (exit $rc); see $log"
  fi
  errors=$(grep -c '^\[error\]' "$log" || true)
  echo "run $run: exit $rc, $errors error lines, $(grep -c 'finished\|completed' "$log" || true) completion lines"
done

echo "== soak: $run runs in $(( ($(date +%s) - start) / 60 )) minutes, $reports with sanitizer reports"
echo "== resident memory (KB) by minute: minute min max"
awk -F, 'NR > 1 { m = int($1 / 60); if (!(m in lo) || $3 < lo[m]) lo[m] = $3; if ($3 > hi[m]) hi[m] = $3 }
         END { for (m in lo) print m, lo[m], hi[m] }' "$out/memory.csv" | sort -n
[ "$reports" = 0 ]
