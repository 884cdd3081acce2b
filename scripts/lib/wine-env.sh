# Sourced by scripts/test, scripts/run and developers: a private Wine prefix in the build
# tree, a virtual display, and one persistent wineserver for the whole run.
#
#   . scripts/lib/wine-env.sh
#   kel_wine_start build/win64      # sets WINEPREFIX, DISPLAY, WINEDEBUG
#   ctest --test-dir build/win64
#   kel_wine_stop

KEL_WINE64=/usr/lib/wine/wine64
KEL_WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
[ -x "$KEL_WINESERVER" ] || KEL_WINESERVER=/usr/lib/wine/wineserver64

kel_free_display() {
  local n=90
  while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do n=$((n + 1)); done
  echo "$n"
}

# kel_wine_start BUILD_DIR [DPI]
kel_wine_start() {
  local build dpi root
  build=$(cd "$1" && pwd)
  dpi=${2:-96}
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  export WINEPREFIX="$build/wineprefix"
  export WINEDEBUG=-all
  export WINEARCH=win64
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # a private home, so the prefix's Documents and AppData stay inside the build tree
  mkdir -p "$build/winehome"
  export HOME="$build/winehome"
  if [ -z "${KEL_KEEP_DISPLAY:-}" ] || [ -z "${DISPLAY:-}" ]; then
    local d
    d=$(kel_free_display)
    Xvfb ":$d" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    KEL_XVFB_PID=$!
    export DISPLAY=":$d"
    for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$d" ] && break; sleep 0.1; done
  fi
  if [ ! -f "$WINEPREFIX/.kel-ready" ]; then
    rm -rf "$WINEPREFIX"
    "$KEL_WINE64" wineboot -i >/dev/null 2>&1 || true
    if [ -f "$root/scripts/lib/wine-prefix.reg" ]; then
      "$KEL_WINE64" regedit /S "$(winepath_z "$root/scripts/lib/wine-prefix.reg")" >/dev/null 2>&1 || true
    fi
    "$KEL_WINESERVER" -w || true
    touch "$WINEPREFIX/.kel-ready"
  fi
  # one persistent server for the whole run; a server left from an earlier call would refuse -p
  "$KEL_WINESERVER" -k >/dev/null 2>&1 || true
  "$KEL_WINESERVER" -p >/dev/null 2>&1 || true
  kel_wine_dpi "$dpi"
}

# A Unix path as Wine sees it on drive Z:.
winepath_z() { echo "Z:$1" | sed 's#/#\\#g'; }

# kel_wine_dpi N: the screen DPI that programs in the prefix see.
kel_wine_dpi() {
  "$KEL_WINE64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 || true
}

kel_wine_stop() {
  "$KEL_WINESERVER" -k >/dev/null 2>&1 || true
  if [ -n "${KEL_XVFB_PID:-}" ]; then
    kill "$KEL_XVFB_PID" 2>/dev/null || true
    wait "$KEL_XVFB_PID" 2>/dev/null || true
    unset KEL_XVFB_PID
  fi
}
