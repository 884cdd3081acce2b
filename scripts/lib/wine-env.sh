# Sourced by scripts/test, scripts/run and developers: a private Wine prefix in the build
# tree, a virtual display, and one persistent wineserver for the whole run.
#
#   . scripts/lib/wine-env.sh
#   kel_wine_start build/win64 [DPI] # sets WINEPREFIX, DISPLAY, WINEDEBUG; Windows 7,
#                                    # "Segoe UI" as DejaVu Sans, LogPixels DPI (96),
#                                    # APPDATA and USERPROFILE in fresh folders
#   kel_wine_dpi 120                 # later runs see another DPI
#   ctest --test-dir build/win64
#   kel_wine_stop                    # the shell as it was before kel_wine_start

KEL_WINE64=/usr/lib/wine/wine64
KEL_WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
[ -x "$KEL_WINESERVER" ] || KEL_WINESERVER=/usr/lib/wine/wineserver64

# What kel_wine_start sets; kel_wine_stop gives each its value from before, or unsets it.
KEL_WINE_VARS="WINEPREFIX WINEDEBUG WINEARCH WINEDLLOVERRIDES HOME DISPLAY KEL_TEST_NO_MODAL
  KEL_WINE_DPI KEL_WINE_PROFILE KEL_WINE_APPDATA KEL_XVFB_PID"

kel_wine_keep() {
  local v flags
  KEL_WINE_KEPT=()
  for v in $KEL_WINE_VARS; do
    flags=$(declare -p "$v" 2>/dev/null) || flags=""
    flags=${flags#declare -}
    flags=${flags%% *}
    if [ -z "${!v+x}" ]; then
      KEL_WINE_KEPT+=("unset $v")
    elif [[ "$flags" == *x* ]]; then
      KEL_WINE_KEPT+=("export $v=$(printf %q "${!v}")")
    else
      KEL_WINE_KEPT+=("export -n $v; $v=$(printf %q "${!v}")")
    fi
  done
}

# kel_wine_start BUILD_DIR [DPI]
kel_wine_start() {
  local build dpi root
  build=$(cd "$1" && pwd)
  # a second start keeps what the first one found
  [ -n "${KEL_WINE_KEPT+x}" ] || kel_wine_keep
  dpi=${2:-96}
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  export WINEPREFIX="$build/wineprefix"
  export WINEDEBUG=-all
  export WINEARCH=win64
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # a private home, so the prefix's Documents and AppData stay inside the build tree
  mkdir -p "$build/winehome"
  export HOME="$build/winehome"
  # libX11 looks for this file at every font selection when it is missing
  [ -e "$HOME/.Xdefaults" ] || : >"$HOME/.Xdefaults"
  if [ -z "${KEL_KEEP_DISPLAY:-}" ] || [ -z "${DISPLAY:-}" ]; then
    local d dfile
    dfile=$(mktemp)
    # Xvfb takes a free display itself: two starts at the same moment never share one
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$dfile" >/dev/null 2>&1 &
    KEL_XVFB_PID=$!
    for _ in $(seq 1 100); do [ -s "$dfile" ] && break; sleep 0.1; done
    d=$(tr -dc 0-9 <"$dfile")
    rm -f "$dfile"
    [ -n "$d" ] || { echo "kel_wine_start: Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$d"
  fi
  # a server left over from an earlier run in this build tree would never exit
  "$KEL_WINESERVER" -k >/dev/null 2>&1 || true
  # the prefix is made once; the registry file is applied again whenever it changes
  local regfile="$root/scripts/lib/wine-prefix.reg" stamp=""
  [ -f "$regfile" ] && stamp=$(md5sum "$regfile" | cut -d' ' -f1)
  if [ ! -f "$WINEPREFIX/.kel-ready" ]; then
    rm -rf "$WINEPREFIX"
    "$KEL_WINE64" wineboot -i >/dev/null 2>&1 || true
    "$KEL_WINESERVER" -w
  fi
  "$KEL_WINESERVER" -p
  if [ "$(cat "$WINEPREFIX/.kel-ready" 2>/dev/null)" != "reg:$stamp" ]; then
    [ -f "$regfile" ] && { "$KEL_WINE64" regedit /S "$(winepath_z "$regfile")" >/dev/null 2>&1 || true; }
    echo "reg:$stamp" >"$WINEPREFIX/.kel-ready"
  fi
  kel_wine_dpi "$dpi"
  kel_wine_profile "$build"
  # modal UI that no test replaced fails instead of waiting for a click
  export KEL_TEST_NO_MODAL=1
}

# kel_wine_profile BUILD_DIR: fresh APPDATA and USERPROFILE folders for this run, under
# BUILD_DIR/wine-run (the previous run's are removed). Exports their Unix paths as
# KEL_WINE_APPDATA and KEL_WINE_PROFILE.
kel_wine_profile() {
  local run="$1/wine-run"
  rm -rf "$run"
  mkdir -p "$run/profile/AppData/Roaming"
  export KEL_WINE_PROFILE="$run/profile"
  export KEL_WINE_APPDATA="$run/profile/AppData/Roaming"
  kel_wine_reg 'HKCU\Volatile Environment' USERPROFILE REG_SZ "$(winepath_z "$KEL_WINE_PROFILE")"
  kel_wine_reg 'HKCU\Volatile Environment' APPDATA REG_SZ "$(winepath_z "$KEL_WINE_APPDATA")"
}

kel_wine_reg() {
  "$KEL_WINE64" reg add "$1" /v "$2" /t "$3" /d "$4" /f >/dev/null 2>&1 || true
}

# A Unix path as Wine sees it on drive Z:.
winepath_z() { echo "Z:$1" | sed 's#/#\\#g'; }

# kel_wine_dpi N: the screen DPI that programs started from now on see (96, 120, 144 …).
# Exported as KEL_WINE_DPI so tests can check what they got.
kel_wine_dpi() {
  kel_wine_reg 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD "$1"
  export KEL_WINE_DPI="$1"
}

kel_wine_stop() {
  "$KEL_WINESERVER" -k >/dev/null 2>&1 || true
  if [ -n "${KEL_XVFB_PID:-}" ]; then
    kill "$KEL_XVFB_PID" 2>/dev/null || true
    wait "$KEL_XVFB_PID" 2>/dev/null || true
  fi
  if [ -n "${KEL_WINE_KEPT+x}" ]; then
    local k
    for k in "${KEL_WINE_KEPT[@]}"; do eval "$k"; done
    unset KEL_WINE_KEPT
  else
    unset KEL_XVFB_PID
  fi
}
