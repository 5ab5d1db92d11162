#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal build
# and once more under AddressSanitizer and UndefinedBehaviorSanitizer.
# Tests that draw run under a virtual X server (Xvfb) when no display is set.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"

run_ctest() {
  local dir="$1"; shift
  local cmd=(ctest --test-dir "$dir" --output-on-failure -j "${PRIMORDIAL_JOBS:-$(nproc)}" "$@")
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1920x1080x24" "${cmd[@]}"
  else
    "${cmd[@]}"
  fi
}

echo "== format"
"$root/scripts/check-format.sh"

echo "== build (RelWithDebInfo)"
"$root/scripts/build.sh" "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRIMORDIAL_BENCH=ON -DPRIMORDIAL_WERROR=ON
echo "== tests"
run_ctest "$root/build/test"

if [ "${PRIMORDIAL_SKIP_SANITIZERS:-0}" != "1" ]; then
  echo "== build (address and undefined behaviour sanitizers)"
  "$root/scripts/build.sh" "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DPRIMORDIAL_SANITIZE=ON -DPRIMORDIAL_BENCH=OFF -DPRIMORDIAL_WERROR=ON
  echo "== tests under sanitizers"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
  # The GL driver and the JVM load code that the leak checker cannot name once
  # unloaded, and the JVM handles SIGSEGV itself: tests labelled gl or jvm run
  # without the leak checker and without the sanitizer's SIGSEGV handler; all
  # others with both. The whole-chain autoplay (soak) runs ten times slower
  # here; it ran in the normal build.
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" run_ctest "$root/build/sanitize" -LE 'gl|jvm|soak'
  ASAN_OPTIONS="detect_leaks=0:handle_segv=0:abort_on_error=1" run_ctest "$root/build/sanitize" -L 'gl|jvm' -LE soak
fi

# The fuzz targets: their seed corpora replayed and each target fuzzed a short
# while, in CI or when asked (PRIMORDIAL_FUZZ_SECONDS); scripts/fuzz.sh runs them longer.
if [ "${CI:-}" = "true" ] || [ -n "${PRIMORDIAL_FUZZ_SECONDS:-}" ]; then
  echo "== fuzz targets"
  "$root/scripts/fuzz.sh" "${PRIMORDIAL_FUZZ_SECONDS:-30}"
fi

# The engine, game and content libraries alone, as the Android build links
# them: nothing in them may need a desktop part.
echo "== libraries without desktop parts (the Android build's)"
cmake -S "$root/android/native" -B "$root/build/android-libs" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/android-libs" -j "${PRIMORDIAL_JOBS:-$(nproc)}"

# The Debian package installed in a clean Debian 12 root (debootstrap; a few
# minutes and a Debian mirror): when asked (PRIMORDIAL_CHECK_PACKAGE=1).
if [ "${PRIMORDIAL_CHECK_PACKAGE:-0}" = "1" ]; then
  echo "== the Debian package in a clean Debian 12 root"
  "$root/scripts/check-package.sh"
fi
