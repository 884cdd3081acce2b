# Sourced by scripts/run, for it and its screenshot scripts (scripts/shots/).
# main_window: waits for the shown window of the program started as $app and sets $win (then
# lets it settle); 2 when the program ended first, 1 when no window showed within a minute.
main_window() {
  win=""
  for _ in $(seq 1 120); do
    win=$(xdotool search --onlyvisible --name "Kelmora" 2>/dev/null | head -n 1 || true)
    [ -n "$win" ] && { sleep 2; return 0; }
    kill -0 "$app" 2>/dev/null || return 2
    sleep 0.5
  done
  return 1
}
