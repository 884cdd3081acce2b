# The four segments of «Школа» on the demo school, each with a record selected (the third row),
# in a window of the whole screen so that the summary panels fit.
school_probe() { "$KEL_WINE64" "$probe" "$@" | tr -d '\r'; }
school_click() {
  xdotool mousemove --window "$win" "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep 0.7
}
school_demo="$root/$build/kelmora-school-demo.kmr"
school_wdemo="Z:$(echo "$school_demo" | sed 's#/#\\#g')"
read -r school_c0 school_c1 school_c2 school_c3 < <(school_probe demo "$school_wdemo")
xdotool windowmove "$win" 0 0 windowsize "$win" 1280 800
sleep 1
# open it as a user would: Ctrl+O and the file name typed into the dialog
school_click 600 500
xdotool key --clearmodifiers ctrl+o
school_dlg=""
for _ in $(seq 1 40); do
  school_dlg=$(xdotool search --name "Открыть расписание" 2>/dev/null | head -n 1 || true)
  [ -n "$school_dlg" ] && break
  sleep 0.25
done
if [ -n "$school_dlg" ]; then
  sleep 0.5
  xdotool type --delay 40 "$school_wdemo"
  xdotool key Return
  sleep 2
  clicktab 1
  for school_n in 0 1 2 3; do
    read -r school_x school_y < <(school_probe segment "$school_n" "$school_c0" "$school_c1" "$school_c2" "$school_c3")
    school_click "$school_x" "$school_y"
    read -r school_x school_y < <(school_probe row 2)
    school_click "$school_x" "$school_y"
    xdotool mousemove --window "$win" 640 790
    sleep 1
    shot "school-$(echo classes teachers subjects rooms | cut -d' ' -f$((school_n + 1)))"
  done
else
  part_failed "the open dialog did not appear"
fi
