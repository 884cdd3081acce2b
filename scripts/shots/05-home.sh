# The home page of a new project, the home page after the demo button, and the settings page
# of the demo school. Sourced by scripts/run (see README.md here).
clicktab 0
shot home-new
read -r bx by < <("$KEL_WINE64" "$probe" button "Открыть пример школы" | tr -d '\r')
xdotool mousemove --window "$win" "$bx" "$by"
sleep 0.3
xdotool click 1
sleep 0.5
xdotool mousemove --window "$win" 600 500
sleep 1
shot home-demo
clicktab 5
shot settings
