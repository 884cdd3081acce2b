# The teaching-load page in its three views: one class's load lines with the form and the
# class summary, the plan of all classes, and the teacher tariff. Sourced by scripts/run (see
# README.md here); the page is left in its first view.
loadmode() {
  local mx my
  read -r mx my < <("$KEL_WINE64" "$probe" loadmode "$1" | tr -d '\r')
  xdotool mousemove --window "$win" "$mx" "$my"
  sleep 0.3
  xdotool click 1
  sleep 0.5
  xdotool mousemove --window "$win" 600 500
  sleep 2
}
clicktab 2
sleep 2  # the lists paint after the page
shot load-classes
loadmode 1
shot load-plan
loadmode 2
shot load-tariff
loadmode 0
