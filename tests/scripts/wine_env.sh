#!/usr/bin/env bash
# kel_wine_start and kel_wine_stop in one shell, as the README's line for Windows tests by hand
# uses them: after the stop every variable is as before the start (HOME, DISPLAY, the Wine
# variables, KEL_TEST_NO_MODAL …), the virtual display and the wineserver are gone, and a
# second start in that shell runs Wine again.
#   wine_env.sh DIR   (DIR keeps the test's Wine prefix between runs)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=$1
mkdir -p "$dir/home"
fail() { echo "wine_env: $*" >&2; exit 1; }

# a shell as a developer may have it: HOME and a Wine variable of their own, no display
export HOME="$dir/home"
unset DISPLAY KEL_TEST_NO_MODAL KEL_XVFB_PID WINEPREFIX WINEARCH
WINEDEBUG=fixme-all  # set, not exported
export WINEDLLOVERRIDES="winemenubuilder.exe=d"

# every variable of the shell, less those bash changes on its own and the test's own (t_…)
state() {
  declare -p | grep -Ev '^declare -[-a-zA-Z]* (BASH[A-Z_]*|FUNCNAME|PIPESTATUS|_|RANDOM|SRANDOM|SECONDS|LINENO|EPOCH[A-Z]*|t_[a-z_]*)(=|$)'
}
# the wineservers of the test's prefix
servers() {
  local p
  for p in $(pgrep -x 'wineserver(64)?' 2>/dev/null); do
    { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$dir/wineprefix" && echo "$p"
  done
}

. "$root/scripts/lib/wine-env.sh"
t_before=$(state)

for t_round in 1 2; do
  kel_wine_start "$dir"
  [ "$HOME" = "$dir/winehome" ] || fail "round $t_round: kel_wine_start did not set the Wine home"
  [ -n "${DISPLAY:-}" ] && [ -n "${KEL_XVFB_PID:-}" ] || fail "round $t_round: no virtual display"
  t_xvfb=$KEL_XVFB_PID
  t_got=$("$KEL_WINE64" cmd /c echo wine-ok </dev/null 2>/dev/null | tr -d '\r')
  [ "$t_got" = wine-ok ] || fail "round $t_round: Wine did not run a command: '$t_got'"
  t_server=$(servers)
  [ -n "$t_server" ] || fail "round $t_round: no wineserver runs for the prefix"
  kel_wine_stop
  t_after=$(state)
  if [ "$t_before" != "$t_after" ]; then
    diff <(echo "$t_before") <(echo "$t_after") >&2
    fail "round $t_round: kel_wine_stop did not give the shell back as it was"
  fi
  ! kill -0 "$t_xvfb" 2>/dev/null || fail "round $t_round: the virtual display still runs"
  for _ in $(seq 1 40); do [ -z "$(servers)" ] && break; sleep 0.25; done
  [ -z "$(servers)" ] || fail "round $t_round: a wineserver still runs for the prefix: $(servers)"
done
echo "wine_env: ok"
