#!/usr/bin/env bash
# Kills the autoplay with SIGKILL at random moments and checks the save after
# each kill: it must open without being set aside as corrupt, and the progress
# must not go back (the level never lower than before the run, except when the
# chain wrapped round after its last species; the species of the saved level
# unlocked).
#   scripts/kill-test.sh [RUNS] [JOBS]     (default 1000 runs, 4 at a time)
# Each job plays on a save of its own, run after run. Results go to
# build/kill-test/; the summary counts runs, corrupt saves and regressions.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-1000}"
jobs="${2:-4}"
"$root/scripts/build.sh" "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
out="$root/build/kill-test"
rm -rf "$out"
mkdir -p "$out"
# A copy of its own, so that a rebuild meanwhile cannot disturb the runs.
cp "$root/build/test/primordial" "$out/primordial"
game="$out/primordial"
printf 'print currentLev\nprint levelUnLock\n' >"$out/read.scn"

# Prints "LEVEL UNLOCKS CORRUPT" for a save ("? ? 0" when it cannot be read).
read_save() {
  local save="$1" text level unlock corrupt=0
  local rc=0
  text=$("$game" --headless --host scripted --scenario "$out/read.scn" --save-dir "$save" 2>&1) || rc=$?
  if [ "$rc" != 0 ]; then
    # The save could not be read: keep what the game said.
    printf '%s\n' "exit $rc" "$text" >"$out/unreadable-$(basename "$save")-$RANDOM.log"
    echo "? ? 0"
    return
  fi
  grep -q 'not a usable database' <<<"$text" && corrupt=1
  grep -q 'saved progress: ' <<<"$text" && corrupt=1
  level=$(sed -n 's/^currentLev = //p' <<<"$text")
  unlock=$(sed -n 's/^levelUnLock = "\(.*\)"$/\1/p' <<<"$text")
  [[ "$level" =~ ^-?[0-9]+$ ]] || level=0  # "(not set)" on a fresh save
  echo "${level:-0} ${unlock:-1000000000000000000} $corrupt"
}

worker() {
  local id="$1"
  local count="$2"
  local save="$out/save-$id"
  local n before level unlock corrupt wrapped
  RANDOM=$((id * 7919))
  for ((n = 0; n < count; n++)); do
    read -r before _ _ < <(read_save "$save")
    local ms=$((200 + RANDOM % 2800))
    "$game" --headless --autoplay --seed $((id * 100000 + n + 1)) --save-dir "$save" >"$out/run-$id.log" 2>&1 &
    local pid=$!
    sleep "$(awk "BEGIN { print $ms / 1000 }")"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    # The chain wraps round after its last species: the game then starts again
    # at level 0 (a game scene opening at level 0 says "当前关卡0").
    wrapped=0
    if grep -q '当前关卡0$' "$out/run-$id.log" || [ "$before" -ge 17 ]; then wrapped=1; fi
    read -r level unlock corrupt < <(read_save "$save")
    local regressed=0 mismatch=0
    if [ "$level" = "?" ] || [ "$before" = "?" ]; then
      echo "$id $n $ms ? ? 0 0 0 unreadable" >>"$out/results-$id.txt"
      continue
    fi
    if [ "$level" -lt "$before" ] && [ "$wrapped" = 0 ] && [ "$before" -ne 19 ]; then regressed=1; fi
    if [ "$level" -le 18 ] && [ "${unlock:$level:1}" != 1 ]; then mismatch=1; fi
    echo "$id $n $ms $before $level $corrupt $regressed $mismatch" >>"$out/results-$id.txt"
    if [ $((corrupt + regressed + mismatch)) -gt 0 ]; then cp "$out/run-$id.log" "$out/bad-$id-$n.log"; fi
  done
}

per=$(((runs + jobs - 1) / jobs))
for ((j = 1; j <= jobs; j++)); do worker "$j" "$per" & done
wait
cat "$out"/results-*.txt >"$out/results.txt"
awk '{ runs++; corrupt += $6; regressed += $7; mismatch += $8; if ($9 == "unreadable") unreadable++; else if ($5 > $4) ups++ }
     END { printf "kill -9 runs: %d, corrupt saves: %d, regressed progress: %d, unlock disagreeing with level: %d, saves that could not be read: %d, runs that gained a level: %d\n",
                  runs, corrupt, regressed, mismatch, unreadable, ups }' "$out/results.txt"
