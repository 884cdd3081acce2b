# The substitutions page of the solved demo school with substitutions on three days of this
# month (the calendar's dots and summary), one lesson selected with its candidates, and the
# day picture that the print menu makes for the chat. Sourced by scripts/run.
subst_dir="$root/$build/shots-subst"
subst_kmr="$root/build/native/tools/kmr/kmr"
if [ ! -x "$subst_kmr" ]; then
  cmake --preset native >/dev/null
  cmake --build --preset native --target kmr -j "${KEL_JOBS:-$(nproc)}" >/dev/null
fi
rm -rf "$subst_dir" && mkdir -p "$subst_dir"
"$subst_kmr" demo "$subst_dir/demo.kmr" >/dev/null
"$subst_kmr" solve "$subst_dir/demo.kmr" "$subst_dir/p0.kmr" --seconds 2 --seed 1 >/dev/null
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
"$subst_kmr" subst "$subst_dir/p0.kmr" "$subst_day" "${subst_t[0]},${subst_t[1]}" "$subst_dir/p1.kmr" >/dev/null
"$subst_kmr" subst "$subst_dir/p1.kmr" "$subst_other1" "${subst_t[2]}" "$subst_dir/p2.kmr" >/dev/null
"$subst_kmr" subst "$subst_dir/p2.kmr" "$subst_other2" "${subst_t[0]},${subst_t[2]},${subst_t[3]},${subst_t[4]},${subst_t[5]}" \
  "$subst_dir/subst-demo.kmr" >/dev/null

# Open it with Ctrl+O and the file dialog (again when Wine's dialog missed the typed name: the
# title then still names another file).
for _ in 1 2 3; do
  xdotool mousemove --window "$win" 600 500 click 1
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
  xdotool search --name "subst-demo" >/dev/null 2>&1 && break
done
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
  subst_png=$(find "$WINEPREFIX" "$HOME" -name "Замены на *.png" -newer "$subst_mark" 2>/dev/null | head -n 1)
  [ -n "$subst_png" ] && break
  sleep 0.25
done
if [ -n "$subst_png" ]; then
  cp "$subst_png" "$root/$build/kelmora-subst-picture.png"
  shots+=("$root/$build/kelmora-subst-picture.png")
else
  echo "run: the day picture was not made" >&2
fi
