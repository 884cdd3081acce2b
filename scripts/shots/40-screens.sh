# The demo school at 144 DPI on this display (1280 × 800, the taskbar left out): the program
# started again at that DPI, each page, each «Школа» segment and each load view, saved as
# kelmora-screens-144-NAME.png. Then the program runs again at 96 DPI, as before.
screens_probe() { "$KEL_WINE64" "$probe" "$@" | tr -d '\r'; }
screens_restart() {
  "$KEL_WINE64" "$probe" close >/dev/null 2>&1 || true
  for _ in $(seq 1 20); do kill -0 "$app" 2>/dev/null || break; sleep 0.25; done
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  kel_wine_dpi "$1"
  shift
  "$KEL_WINE64" "$exe" "$@" &
  app=$!
  main_window
}
screens_click() {
  xdotool mousemove --window "$win" "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep 0.7
  xdotool mousemove --window "$win" 5 790
  sleep 0.8
}
screens_demo="$root/$build/kelmora-screens-demo.kmr"
read -r screens_c0 screens_c1 screens_c2 screens_c3 < <(screens_probe demo "Z:$(echo "$screens_demo" | sed 's#/#\\#g')")
if screens_restart 144 "Z:$(echo "$screens_demo" | sed 's#/#\\#g')"; then
  xdotool windowmove "$win" 0 0 windowsize "$win" 1280 740
  sleep 1
  clicktab 0
  shot screens-144-home
  clicktab 1
  for screens_n in 0 1 2 3; do
    read -r screens_x screens_y < <(screens_probe segment "$screens_n" "$screens_c0" "$screens_c1" "$screens_c2" "$screens_c3")
    screens_click "$screens_x" "$screens_y"
    read -r screens_x screens_y < <(screens_probe row 0)
    screens_click "$screens_x" "$screens_y"
    shot "screens-144-school-$(echo classes teachers subjects rooms | cut -d' ' -f$((screens_n + 1)))"
  done
  clicktab 2
  for screens_m in 0 1 2; do
    read -r screens_x screens_y < <(screens_probe loadmode "$screens_m")
    screens_click "$screens_x" "$screens_y"
    shot "screens-144-load-$(echo classes plan tariff | cut -d' ' -f$((screens_m + 1)))"
  done
  clicktab 3
  shot screens-144-schedule
  clicktab 4
  shot screens-144-subst
  clicktab 5
  shot screens-144-settings
else
  part_failed "the window did not appear at 144 DPI"
fi
screens_restart 96 || part_failed "the window did not appear again at 96 DPI"
