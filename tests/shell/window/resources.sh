#!/usr/bin/env bash
# The resources of a built Kelmora.exe: the icon group, the manifest (common controls 6,
# DPI-aware, asInvoker, Windows 7 to 11) and the version texts.
#   resources.sh KELMORA.EXE OBJDUMP VERSION
set -euo pipefail
exe=$1
objdump=$2
version=$3
fail() { echo "resources: $*" >&2; exit 1; }
"$objdump" -h "$exe" | grep -q '\.rsrc' || fail "no resource section"
# the version block's texts are UTF-16
texts=$(LC_ALL=C tr -d '\000' <"$exe")
for t in "CompanyName" "Vintrel" "ProductName" "Kelmora — составление расписания" "$version" "version=\"$version.0\"" \
         "Microsoft.Windows.Common-Controls" 'version="6.0.0.0"' "asInvoker" \
         "35138b9a-5d96-4fbd-8e2d-a2440225f93a" "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a" "<dpiAware"; do
  grep -qaF -- "$t" <<<"$texts" || fail "missing: $t"
done
# resource types: 3 icon, 14 icon group, 16 version, 24 manifest
table=$("$objdump" -p "$exe" | sed -n '/The .rsrc Resource Directory section/,$p' | grep -E '^0[0-9a-f]{2}   Entry: ID' | sed 's/.*ID: 0x0*\([0-9a-f]*\),.*/\1/' | tr '\n' ' ')
for id in 3 e 10 18; do
  grep -qw "$id" <<<"$table" || fail "no resource of type 0x$id (types: $table)"
done
echo "resources: ok"
