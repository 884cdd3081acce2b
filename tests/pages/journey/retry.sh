#!/usr/bin/env bash
# Runs the journey once more when its first run fails: Wine's file dialog now and then misses
# what xdotool types. The second run must pass on its own.
here=$(dirname "$0")
bash "$here/e2e.sh" "$@" && exit 0
echo "journey: the first run failed; running it once more" >&2
exec bash "$here/e2e.sh" "$@"
