#!/usr/bin/env bash
# The real Kelmora.exe under wine64, driven with xdotool: in a solved 100-class school the week
# picture of the teacher with the most lessons (the tallest picture) is made from the
# timetable's print menu, and the program is closed with Alt+F4 as soon as the picture is
# saved, while another program holds the clipboard until Kelmora, drawing the picture for the
# clipboard as it ends, waits for it. That program pastes the moment Kelmora has ended: the
# clipboard holds the picture as a bitmap of the saved PNG's size, with the accent band on top
# and a white page below. RUNS (default 3) times over.
#   e2e.sh KELMORA.EXE KEL_PROBE.EXE KEL_CLIP_READ.EXE KMR [RUNS]
set -euo pipefail
exe=$1
probe=$2
clipread=$3
kmr=${4:-}
runs=${5:-3}
[ -x "$kmr" ] || { echo "e2e: no native kmr at '$kmr': skipped"; exit 77; }
. "$(dirname "$0")/../../support/e2e-lib.sh"

clip() { "$wine64" "$(winpath "$clipread")" "$@" | tr -d '\r'; }

project="$docs/Школа100.kmr"
"$kmr" synth --classes 100 --seed 1 "$work/big.kmr" >/dev/null
"$kmr" solve "$work/big.kmr" "$project" --seconds 2 --seed 3 >/dev/null
# the teacher whose week has the most lessons, by position in the list
row=$(/usr/bin/python3 - "$project" <<'PY'
import json, sys
p = json.load(open(sys.argv[1]))
teacher = {l["id"]: l["teacher"] for l in p["loads"]}
periods = {}
for x in p["lessons"]:
    t = teacher.get(x["load"], 0)
    for k in range(max(x["len"], 1)):
        periods.setdefault(t, set()).add((x["day"], x["per"] + k))
ids = [t["id"] for t in p["teachers"]]
print(max(range(len(ids)), key=lambda i: len(periods.get(ids[i], ()))))
PY
)
pictures="$docs/Kelmora/Картинки"

# helper VAR OUT LINE ARGS...: starts kel_clip_read ARGS with its output in OUT, its process id
# in VAR, and waits for it to print LINE.
helper() {
  local var=$1 out=$2 line=$3
  shift 3
  "$wine64" "$(winpath "$clipread")" "$@" >"$out" 2>&1 &
  printf -v "$var" %s $!
  for _ in $(seq 1 80); do
    grep -q "$line" "$out" 2>/dev/null && return 0
    kill -0 "${!var}" 2>/dev/null || return 1
    sleep 0.25
  done
  return 1
}

for run in $(seq 1 "$runs"); do
  clip empty || fail "run $run: the clipboard could not be emptied"
  rm -rf "$pictures"
  start "$(winpath "$project")"
  w=$(window "^Школа100 — Kelmora$") || fail "run $run: the main window did not appear"
  read -r tx ty < <(probe tab 3 | tr -d '\r')
  xdotool mousemove --window "$w" "$tx" "$ty" click 1
  coords=""
  for _ in $(seq 1 40); do
    coords=$(probe child "Печать, сайт, чат" 2>/dev/null | tr -d '\r') && break
    sleep 0.25
  done
  [ -n "$coords" ] || fail "run $run: no print button on the timetable page"
  read -r px py pw ph <<<"$coords"
  xdotool mousemove --window "$w" $((px + pw / 2)) $((py + ph / 2)) click 1
  await 10 probe menu || fail "run $run: the print button showed no menu"
  # the teachers' submenu, then that teacher
  xdotool key --clearmodifiers Down Down Down Down Right
  await 10 probe menu 2 || fail "run $run: no teachers' submenu"
  for _ in $(seq 1 "$row"); do xdotool key --clearmodifiers Down; done
  xdotool key --clearmodifiers Return
  png=""
  for _ in $(seq 1 80); do
    png=$(find "$pictures" -name '*.png' 2>/dev/null | head -n 1 || true)
    [ -n "$png" ] && break
    sleep 0.25
  done
  [ -n "$png" ] || fail "run $run: no picture was saved"
  echo "run $run: saved $(/usr/bin/python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$png")"
  # the chat program that the picture is pasted into, holding the clipboard as Kelmora closes
  helper reader "$work/after.txt" ready exit "$(winpath "$work/clip.bmp")" ||
    fail "run $run: the reader found no Kelmora window or no clipboard ($(tr -d '\r' <"$work/after.txt"))"
  # closed as a user closes it, at once
  xdotool windowactivate --sync "$w" 2>/dev/null || true
  xdotool key --window "$w" --clearmodifiers alt+F4
  for _ in $(seq 1 80); do kill -0 "$app" 2>/dev/null || break; sleep 0.25; done
  kill -0 "$app" 2>/dev/null && fail "run $run: the program did not close"
  wait "$app" 2>/dev/null || true
  app=""
  wait "$reader" || fail "run $run: the clipboard holds no picture after closing ($(tr -d '\r' <"$work/after.txt"))"
  size=$(grep -v ready "$work/after.txt" | tr -d '\r')
  /usr/bin/python3 - "$work/clip.bmp" "$png" <<'PY' || fail "run $run: the clipboard's picture is not the saved one"
import struct, sys
bmp = open(sys.argv[1], "rb").read()
png = open(sys.argv[2], "rb").read()
assert png[1:4] == b"PNG", "the saved file is no PNG"
pw, ph = struct.unpack(">II", png[16:24])
assert bmp[:2] == b"BM", "no bitmap"
off = struct.unpack("<I", bmp[10:14])[0]
w, h, planes, bits, comp = struct.unpack("<iiHHI", bmp[18:34])
assert (w, abs(h)) == (pw, ph), f"bitmap {w}x{h}, saved picture {pw}x{ph}"
assert bits in (24, 32) and comp in (0, 3), f"{bits} bits, compression {comp}"
stride = (w * bits // 8 + 3) // 4 * 4
assert len(bmp) >= off + stride * abs(h), "the bitmap's pixels are cut short"
def px(x, y):
    row = y if h < 0 else abs(h) - 1 - y
    at = off + row * stride + x * bits // 8
    b, g, r = bmp[at], bmp[at + 1], bmp[at + 2]
    return r, g, b
assert px(540, 5) != (255, 255, 255), "no accent band on top"
assert px(540, 160) == (255, 255, 255), "the page below the title is not white"
print(f"{w}x{abs(h)}")
PY
  echo "run $run: the clipboard holds the $size picture after closing"
done
