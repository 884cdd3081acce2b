# The timetable page of the demo school: built, a lesson selected with its column colored by
# the move verdicts and the hint of a cell under the mouse; then a class's week picture.
# Sourced by scripts/run (see README.md here); restarts the program with the demo project.
winp() { echo "Z:$1" | sed 's#/#\\#g'; }
demo_file="$root/$build/winehome/Демо-школа.kmr"
"$KEL_WINE64" "$probe" demo "$(winp "$demo_file")" >/dev/null
"$KEL_WINE64" "$probe" close >/dev/null 2>&1 || true
for _ in $(seq 1 40); do kill -0 "$app" 2>/dev/null || break; sleep 0.25; done
"$KEL_WINE64" "$exe" "$(winp "$demo_file")" &
app=$!
win=""
for _ in $(seq 1 120); do
  win=$(xdotool search --name "Демо-школа — Kelmora" 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  sleep 0.5
done
sleep 1.5
clicktab 3
read -r bx by bw bh < <("$KEL_WINE64" "$probe" child "Составить расписание" | tr -d '\r')
xdotool mousemove --window "$win" $((bx + bw / 2)) $((by + bh / 2)) click 1
sleep 1
for _ in $(seq 1 80); do
  "$KEL_WINE64" "$probe" child "Составить расписание" >/dev/null 2>&1 && break
  sleep 0.5
done
sleep 1
# the first lesson of the second class, then the mouse over a cell further down its column
read -r gx gy gw gh < <("$KEL_WINE64" "$probe" child KelGrid | tr -d '\r')
xdotool mousemove --window "$win" $((gx + 84 + 118 + 30)) $((gy + 36 + 23)) click 1
sleep 0.5
xdotool mousemove --window "$win" $((gx + 84 + 118 + 30)) $((gy + 36 + 46 * 3 + 23))
sleep 1
shot schedule
# a class's week picture through the print menu: the class submenu, its first class
read -r px py pw ph < <("$KEL_WINE64" "$probe" child "Печать, сайт, чат" | tr -d '\r')
xdotool mousemove --window "$win" $((px + pw / 2)) $((py + ph / 2)) click 1
sleep 0.8
xdotool key Down Down Down Right Return
sleep 3
pic=$(find "$KEL_WINE_PROFILE" "$root/$build/winehome" -path '*Картинки*' -name '*.png' -newer "$demo_file" 2>/dev/null | head -n 1)
if [ -n "$pic" ]; then
  cp "$pic" "$root/$build/kelmora-week-picture.png"
  shots+=("$root/$build/kelmora-week-picture.png")
fi
