#!/usr/bin/env bash
# scripts/shots/40-screens.sh under a program that ends before its window shows, as
# scripts/run sources it: the script reports the failure through part_failed, so that
# scripts/run ends non-zero naming it.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
stub=$(mktemp -d "${TMPDIR:-/tmp}/kel-shots.XXXXXX")
trap 'rm -rf "$stub"' EXIT
# wine64 in its place: the probe answers the demo's four counts, the program ends at once
cat >"$stub/wine64" <<'SH'
#!/usr/bin/env bash
[ "$1" = "$PROBE" ] && [ "${2:-}" = demo ] && { echo "12 30 20 25"; exit 0; }
exit 1
SH
chmod +x "$stub/wine64"
export PROBE="$stub/kel_probe.exe"
KEL_WINE64="$stub/wine64" probe="$PROBE" exe="$stub/Kelmora.exe" build=stub app=""
unset DISPLAY
kel_wine_dpi() { :; }
failed=()
part_failed() { failed+=("${part##*/}: $*"); }
shot() { echo "no screenshot may be taken: $1" >&2; exit 1; }
. "$root/scripts/lib/window.sh"
part="$root/scripts/shots/40-screens.sh"
"$KEL_WINE64" "$stub/Kelmora.exe" &
app=$!
. "$part"
if [ "${#failed[@]}" = 0 ]; then
  echo "screens_shots: 40-screens.sh did not report the missing window" >&2
  exit 1
fi
printf '%s\n' "${failed[@]}"
echo "screens_shots: ok"
