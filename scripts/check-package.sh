#!/usr/bin/env bash
# Builds the Debian package (cpack -G DEB) from a build configured for
# installing, makes a clean Debian 12 root with debootstrap, installs the
# package there with apt (which brings its dependencies) and runs
# "primordial --version" and a short headless run inside it.
# Needs root (or sudo) and a Debian mirror; takes a few minutes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
build="$root/build/package"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRIMORDIAL_TESTS=OFF \
  -DPRIMORDIAL_BENCH=OFF -DPRIMORDIAL_SOURCE_TREE_RESOURCES=OFF -DPRIMORDIAL_JNI=OFF
cmake --build "$build" -j "${PRIMORDIAL_JOBS:-$(nproc)}"
(cd "$build" && cpack -G DEB)
deb="$(ls "$build"/primordial_*.deb | head -n1)"
echo "package: $deb"
chroot_dir="$root/build/debian12-root"
if [ ! -x "$chroot_dir/usr/bin/apt-get" ]; then
  $SUDO rm -rf "$chroot_dir"
  $SUDO debootstrap --variant=minbase bookworm "$chroot_dir" "${PRIMORDIAL_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
fi
$SUDO cp "$deb" "$chroot_dir/tmp/primordial.deb"
$SUDO chroot "$chroot_dir" /bin/sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/primordial.deb'
# The executable finds its resources through /proc/self/exe, as on any running system.
$SUDO mkdir -p "$chroot_dir/proc"
$SUDO mount -t proc proc "$chroot_dir/proc"
trap '$SUDO umount "$chroot_dir/proc" 2>/dev/null || true' EXIT
$SUDO chroot "$chroot_dir" /usr/bin/primordial --version
# The desktop runtime the executable loads for a window: installed, with every
# library it needs.
$SUDO chroot "$chroot_dir" /bin/sh -c 'm=$(ls /usr/lib/primordial/libprimordial_desktop.so \
  /usr/lib/*/primordial/libprimordial_desktop.so 2>/dev/null | head -n1)
  [ -n "$m" ] || { echo "check-package: no desktop runtime installed" >&2; exit 1; }
  if ldd "$m" | grep "not found"; then echo "check-package: $m misses libraries" >&2; exit 1; fi'
$SUDO chroot "$chroot_dir" /usr/bin/primordial --headless --frames 120 --save-dir /tmp/primordial-check \
  2>"$build/check-run.log"
if grep -q '^\[error\]' "$build/check-run.log"; then
  cat "$build/check-run.log" >&2
  echo "check-package: the installed game logged errors" >&2
  exit 1
fi
echo "check-package: primordial installs and runs in a clean Debian 12 root"
