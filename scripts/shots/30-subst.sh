# The substitutions page of the solved demo school with substitutions on three days of this
# month (the calendar's dots and summary), one lesson selected with its candidates, and the
# day picture that the print menu makes for the chat. Sourced by scripts/run. The files are
# made by kmr.exe of the same build, under Wine.
subst_dir="$root/$build/shots-subst"
subst_kmr() { "$KEL_WINE64" "$kmr" "$@" >/dev/null; }
subst_w() { echo "Z:$subst_dir/$1" | sed 's#/#\\#g'; }
rm -rf "$subst_dir" && mkdir -p "$subst_dir"
subst_kmr demo "$(subst_w demo.kmr)"
subst_kmr solve "$(subst_w demo.kmr)" "$(subst_w p0.kmr)" --seconds 2 --seed 1
# The page opens on today; on a day off it moves to the next school day (next = 1).
read -r subst_day subst_next subst_other1 subst_other2 subst_ids < <(/usr/bin/python3 - "$subst_dir/p0.kmr" <<'PY'
import datetime, json, sys
p = json.load(open(sys.argv[1]))
days = min(p["days"], 6)
t = datetime.date.today()
d, nxt = t, 0
if d.weekday() >= days:
    nxt = 1
    while d.weekday() >= days:
        d += datetime.timedelta(days=1)
month = [d.replace(day=k) for k in range(1, 29) if d.replace(day=k).weekday() < days and d.replace(day=k) != d]
ids = [str(x["id"]) for x in p["teachers"]]
f = lambda x: x.strftime("%d.%m.%Y")
print(f(d), nxt, f(month[2]), f(month[-3]), ",".join(ids[:6]))
PY
)
IFS=, read -r -a subst_t <<<"$subst_ids"
subst_kmr subst "$(subst_w p0.kmr)" "$subst_day" "${subst_t[0]},${subst_t[1]}" "$(subst_w p1.kmr)"
subst_kmr subst "$(subst_w p1.kmr)" "$subst_other1" "${subst_t[2]}" "$(subst_w p2.kmr)"
subst_kmr subst "$(subst_w p2.kmr)" "$subst_other2" "${subst_t[0]},${subst_t[2]},${subst_t[3]},${subst_t[4]},${subst_t[5]}" \
  "$(subst_w subst-demo.kmr)"
[ -f "$subst_dir/subst-demo.kmr" ] || part_failed "kmr.exe did not write the project with substitutions"

# Open it with Ctrl+O and the file dialog (again when Wine's dialog missed the typed name: the
# title then still names another file). The keys go to the main window by its focus, not by a
# click, which would land on whatever page is showing (the timetable grid opens its menu).
subst_open=""
for _ in 1 2 3; do
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  xdotool key --clearmodifiers Escape  # a menu left open closes; the main window drops Esc
  sleep 0.3
  xdotool key --clearmodifiers ctrl+o
  for _ in $(seq 1 40); do xdotool search --name "Открыть расписание" >/dev/null 2>&1 && break; sleep 0.25; done
  sleep 0.5
  xdotool type --delay 20 "Z:${subst_dir//\//\\}\\subst-demo.kmr"
  sleep 1
  xdotool key --clearmodifiers Return
  sleep 2
  # Wine's dialog may want its window activated before it takes the key
  for _ in 1 2 3; do
    xdotool search --name "Открыть расписание" >/dev/null 2>&1 || break
    xdotool search --name "Открыть расписание" windowactivate --sync key --clearmodifiers Return 2>/dev/null || true
    sleep 1.5
  done
  xdotool search --name "Открыть расписание" windowactivate --sync key Escape 2>/dev/null || true
  if xdotool search --name "subst-demo" >/dev/null 2>&1; then
    subst_open=1
    break
  fi
done
[ -n "$subst_open" ] || part_failed "the project with substitutions did not open"
clicktab 4
subst_pts=$("$KEL_WINE64" "$probe" subst | tr -d '\r')
read -r _ subst_nx subst_ny < <(echo "$subst_pts" | grep '^next')
read -r _ subst_px subst_py < <(echo "$subst_pts" | grep '^print')
if [ "$subst_next" = 1 ]; then
  xdotool mousemove --window "$win" "$subst_nx" "$subst_ny" click 1
  sleep 0.7
fi
# the first lesson of the list, with its candidates below
xdotool mousemove --window "$win" $((subst_nx + 300)) $((subst_py + 62)) click 1
sleep 0.7
xdotool mousemove --window "$win" 5 790
sleep 0.5
shot subst

# The day picture: the print menu's second item, by keyboard.
subst_mark="$subst_dir/mark"
touch "$subst_mark"
sleep 1
xdotool mousemove --window "$win" "$subst_px" "$subst_py" click 1
sleep 0.8
xdotool key Down Down Return
subst_png=""
for _ in $(seq 1 40); do
  subst_png=$(find "$KEL_WINE_PROFILE" "$WINEPREFIX" "$HOME" -name "Замены на *.png" -newer "$subst_mark" 2>/dev/null | head -n 1)
  [ -n "$subst_png" ] && break
  sleep 0.25
done
if [ -n "$subst_png" ]; then
  cp "$subst_png" "$root/$build/kelmora-subst-picture.png"
  shots+=("$root/$build/kelmora-subst-picture.png")
else
  part_failed "the day picture was not made"
fi
