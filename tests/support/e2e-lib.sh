# The shared part of the end-to-end tests of the real Kelmora.exe under wine64, driven with
# xdotool as a user would. Sourced by each e2e script after it sets exe and probe:
#   exe=KELMORA.EXE probe=KEL_PROBE.EXE; . tests/support/e2e-lib.sh
# It gives a private settings folder ($appdata, $cfg) and Documents ($docs) for this run, and
# start [ARGS], window TITLE_REGEX, ready TITLE, await SECONDS CMD..., waitfile FILE,
# probe ARGS..., stop and fail MESSAGE.
# Needs the Wine environment of scripts/test (WINEPREFIX, DISPLAY, a running wineserver).
: "${WINEPREFIX:?run under scripts/test or kel_wine_start}" "${DISPLAY:?no display}"
wine64=/usr/lib/wine/wine64
export WINEDEBUG=-all
unset KEL_TEST_NO_MODAL

work=$(mktemp -d "${TMPDIR:-/tmp}/kel-e2e.XXXXXX")
winpath() { echo "Z:$1" | sed 's#/#\\#g'; }
appdata="$work/profile/AppData/Roaming"
docs="$work/profile/Documents"
cfg="$appdata/Vintrel/Kelmora/config.json"
mkdir -p "$appdata" "$docs"
app=""

# Documents comes from the prefix's shell folders, whatever the environment says: point them
# at the private folder for this run and put them back afterwards.
folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer'
regset() { "$wine64" reg add "$folders\\$1" /v Personal /t "$2" /d "$3" /f >/dev/null 2>&1; }
saved_shell=$("$wine64" reg query "$folders\\Shell Folders" /v Personal 2>/dev/null |
  sed -n 's/.*REG_SZ[[:space:]]*//p' | tr -d '\r')
regset "User Shell Folders" REG_EXPAND_SZ "$(winpath "$docs")"
regset "Shell Folders" REG_SZ "$(winpath "$docs")"

probe() { "$wine64" "$(winpath "$probe")" "$@"; }

# Closes the program (it saves a dirty project), else ends it.
stop() {
  [ -n "$app" ] || return 0
  probe close >/dev/null 2>&1 || true
  for _ in $(seq 1 40); do kill -0 "$app" 2>/dev/null || break; sleep 0.25; done
  if kill -0 "$app" 2>/dev/null; then
    probe kill >/dev/null 2>&1 || true
    sleep 0.5
    kill "$app" 2>/dev/null || true
  fi
  wait "$app" 2>/dev/null || true
  app=""
}

cleanup() {
  stop
  regset "User Shell Folders" REG_EXPAND_SZ '%USERPROFILE%\Documents' || true
  [ -n "$saved_shell" ] && regset "Shell Folders" REG_SZ "$saved_shell" || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "e2e: $*" >&2
  [ -f "$cfg" ] && { echo "config.json:" >&2; cat "$cfg" >&2; }
  exit 1
}

# Wine gives a process started from Unix the environment of the prefix's registry; one started
# by cmd inherits cmd's, so the private settings folder is set there.
start() {
  "$wine64" cmd /c "set APPDATA=$(winpath "$appdata")&& $(winpath "$exe") $*" </dev/null >/dev/null 2>&1 &
  app=$!
}

# await SECONDS CMD...: runs CMD until it succeeds, for at most SECONDS; 1 when it never did
# or the program ended first. What CMD prints goes out as it comes.
await() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ -z "$app" ] || kill -0 "$app" 2>/dev/null || return 1
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.2
  done
}

# Waits for a shown window whose title matches $1; prints its id.
e2e_shown() { local w; w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$w" ] && echo "$w"; }
window() { await 60 e2e_shown "$1"; }

# ready [TITLE]: waits until the program's window titled TITLE (a dialog, a message box;
# without TITLE the main window) is shown and takes the keys; prints its static texts, one a
# line.
e2e_ready() { local o; o=$(probe ready "$@" | tr -d '\r') && echo "$o"; }
ready() { await 60 e2e_ready "$@"; }

waitfile() { await 10 test -f "$1"; }

