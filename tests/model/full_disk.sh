#!/usr/bin/env bash
# A project saved to a full disk: a file system of 1 MiB of its own, mounted for the run. A
# machine that does not let the test mount one skips it.
#   full_disk.sh TEST_MODEL [EMULATOR]
set -euo pipefail
exe=$1
emu=${2:-}
dir=$(mktemp -d "${TMPDIR:-/tmp}/kel-full.XXXXXX")
if ! mount -t tmpfs -o size=1m tmpfs "$dir" 2>/dev/null; then
  rmdir "$dir"
  echo "full disk: a small file system cannot be mounted here"
  exit 77
fi
trap 'umount "$dir"; rmdir "$dir"' EXIT
if [ -n "$emu" ]; then
  KEL_FULL_DISK="Z:${dir//\//\\}" "$emu" "$exe" --gtest_filter='FullDisk.*'
else
  KEL_FULL_DISK=$dir "$exe" --gtest_filter='FullDisk.*'
fi
