#!/usr/bin/env bash
# Makes every picture of the documentation from the programs themselves, and
# the programs' icon files from their text:
#   scripts/make-images.sh [BUILD-DIR]       (default: build-docs/, the docs
#                                             preset of CMakePresets.json)
# It builds EditQRB, Kaboomer and qrb, makes the sample file with
# `qrb sample`, runs the programs headless with input scripts whose `shot`
# commands photograph the screen (docs/harness.md), and turns the shots into
# docs/images/*.png with docs/tools/doc_figure. The scripts' `record`
# commands make the animated docs/images/*.gif, kept as they are. The icons' PNG sizes and
# SVG under data/icons/hicolor/ come from data/icons/editqrb.txt and
# kaboomer.txt. The same sources give the same files, byte for byte, on
# every run.
set -euo pipefail
source "$(dirname "$0")/lib/build.sh"
root=$QRB_ROOT
build="${1:-$root/build-docs}"
bin="$build/bin"
figures="$build/doc-figures"

"$root/scripts/packages.sh" --for make-images.sh run

# A tree made before is built as it is: BUILD-DIR may be any tree.
[[ -f $build/CMakeCache.txt ]] || configure_preset docs "$build"
build_tree "$build" EditQRB Kaboomer qrb
configure_tree "$figures" -S "$root/docs/tools" -DCMAKE_BUILD_TYPE=Release >/dev/null
build_tree "$figures"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="$work/images"
mkdir -p "$out"
"$bin/qrb" sample "$work/sample" >/dev/null

# ---- Input scripts ---------------------------------------------------------

# The moves of a held button along a straight line, at most STEP (default 3)
# pixels apart, two retraces each, so that every move is painted.
drag() {
  local x0=$1 y0=$2 x1=$3 y1=$4 step=${5:-3}
  local dx=$((x1 - x0)) dy=$((y1 - y0))
  local ax=$((dx < 0 ? -dx : dx)) ay=$((dy < 0 ? -dy : dy))
  local n=$((((ax > ay ? ax : ay) + step - 1) / step))
  ((n == 0)) && n=1
  local i
  for ((i = 1; i <= n; i++)); do
    echo "move $((x0 + dx * i / n)) $((y0 + dy * i / n))"
    echo "wait 2"
  done
}

# A left-button drag through the points X0 Y0 X1 Y1 ...; one point is a click.
paint() {
  echo "move $1 $2"
  echo "down left"
  echo "wait 2"
  local x=$1 y=$2
  shift 2
  while (($#)); do
    drag "$x" "$y" "$1" "$2"
    x=$1
    y=$2
    shift 2
  done
  echo "up left"
  echo "wait 3"
}

# Picture colour N from the colour strip.
colour() {
  echo "click left 59 $((10 + 6 * $1))"
  echo "wait 2"
}

# The tool of hot key K.
tool() {
  echo "key $1"
  echo "wait 2"
}

# ---- Running the programs --------------------------------------------------

# run PROGRAM SCENE [ARGS...]: runs the program headless in a directory of its
# own, on a fresh copy of the sample file unless the scene is "no-file", with
# the input script read from standard input. Its shots land in that directory.
run() {
  local program=$1 scene=$2
  shift 2
  local dir="$work/$scene"
  mkdir -p "$dir"
  [[ "$scene" == no-file ]] || cp "$work/sample/Resource.qrb" "$dir/"
  cat >"$dir/input.txt"
  (cd "$dir" && QRB_DISPLAY=headless QRB_INPUT=input.txt QRB_MAX_FRAMES=20000 QRB_RECOVERY=off \
    "$bin/$program" "$@" >/dev/null)
}

# figure SCENE/SHOT NAME [doc_figure options]: docs/images/NAME.png from a shot,
# twice the size unless the options say otherwise.
figure() {
  local shot="$work/$1.png" name=$2
  shift 2
  "$figures/doc_figure" "$shot" "$out/$name.png" --scale 2 "$@"
}

# ---- The editor ------------------------------------------------------------

run EditQRB screen <<'EOF'
wait 3
move 230 60
wait 2
shot editor.png
key q
EOF
figure screen/editor editor

# The controls, numbered as in docs/editor.md. Each frame lies on the outer
# ring of the control's bevel; the badges sit in the white margin.
cat >"$work/layout.txt" <<'EOF'
# number  left top right bottom  badge-x badge-y
1   6   9  47  19   -8  14
2   6  23  47  33   -8  28
3   6  37  47  47   -8  42
4   6  51  47  61   -8  56
5   6  65  46 103   -8  84
6  54   7  64 104   59  -7
7   9 112  59 193   -8 152
8  71   7 296 194  183  -7
9  304  11 314  21  327  16
10 304  24 314 176  327 100
11 304 179 314 189  327 184
EOF
figure screen/editor editor-layout --margin 16 14 16 2 --callouts "$work/layout.txt"

# Row 19 of picture 0 (screen rows 46 and 47), with byte columns 0, 4 and 5
# of its planes framed: the worked example of docs/file-format.md.
cat >"$work/row.txt" <<'EOF'
# byte column  left top right bottom  badge-x badge-y
0   0 16 15 17    7 -4
4  64 16 79 17   71 -4
5  80 16 95 17   88 -4
EOF
figure screen/editor file-format-row --crop 72 30 112 34 --margin 2 8 2 2 --scale 5 \
  --callouts "$work/row.txt"

# The nine tool buttons, in the order of their tools (hot keys 7 8 9 4 5 6 1 2 3).
tools=(dot small-brush large-brush stroke fill fill-eight-way jitter stamp stamp-transparent)
for i in "${!tools[@]}"; do
  figure screen/editor "tool-${tools[$i]}" --crop $((5 + 15 * (i % 3))) $((64 + 14 * (i / 3))) 13 13 \
    --scale 3
done

# "Hi" with the large brush, a kite with the stroke tool, a roof filled blue
# and a scatter of yellow on the path with the jitter tool.
{
  echo "wait 3"
  colour 15
  tool 9
  paint 235 18 235 44
  paint 251 18 251 44
  paint 235 31 251 31
  paint 266 30 266 44
  paint 266 22
  colour 3
  tool 4
  paint 190 50 202 64 190 84 178 64 190 50
  paint 178 64 202 64
  paint 190 50 190 84
  paint 190 84 184 96 180 106 172 118
  colour 9
  tool 5
  paint 107 113
  colour 7
  tool 1
  paint 120 160 128 168 124 180
  echo "move 236 150"
  echo "wait 3"
  echo "shot painting.png"
  echo "key q"
} | run EditQRB painting
figure painting/painting editor-painting

# A right-button drag with the stamp tool round the house on the right: the
# shot is taken while the outline of the rectangle shows. Then two stamps.
{
  echo "wait 3"
  tool 2
  echo "move 149 117"
  echo "down right"
  echo "wait 2"
  drag 149 117 179 149 4
  echo "wait 2"
  echo "shot selecting.png"
  echo "wait 2"
  echo "up right"
  echo "wait 3"
  paint 100 172
  paint 250 172
  echo "move 236 60"
  echo "wait 3"
  echo "shot stamps.png"
  echo "key q"
} | run EditQRB stamps
figure stamps/selecting editor-selecting --crop 130 100 80 70 --scale 4
figure stamps/stamps editor-stamps

# Custom colour 8 (the grass) made yellower with the red slider, and its blue
# level lowered.
{
  echo "wait 3"
  colour 8
  echo "move 19 143"
  echo "down left"
  echo "wait 2"
  drag 19 143 19 175 4
  echo "up left"
  echo "wait 3"
  echo "move 49 150"
  echo "down left"
  echo "wait 2"
  drag 49 150 49 139 4
  echo "up left"
  echo "wait 3"
  echo "move 236 60"
  echo "wait 3"
  echo "shot colours.png"
  echo "key q"
} | run EditQRB colours
figure colours/colours editor-colours

run EditQRB no-file <<'EOF'
wait 5
shot no-file.png
key Enter
EOF
figure no-file/no-file editor-no-file

# A short painting session with the pointer, recorded as an animated GIF:
# white "Hi" with the large brush, a kite with the stroke tool and the roof
# filled blue. The pointer glides from place to place.
at_x=230
at_y=60
glide() {
  drag "$at_x" "$at_y" "$1" "$2" 6
  at_x=$1
  at_y=$2
}
# Picture colour N from the strip, reached by gliding.
pick() {
  glide 59 $((10 + 6 * $1))
  colour "$1"
}
{
  echo "wait 3"
  echo "move $at_x $at_y"
  echo "record start editor-session.gif"
  echo "wait 20"
  pick 15
  tool 9
  glide 235 18
  paint 235 18 235 44
  at_y=44
  glide 251 18
  paint 251 18 251 44
  at_y=44
  glide 235 31
  paint 235 31 251 31
  at_x=251
  glide 266 30
  paint 266 30 266 44
  paint 266 22
  at_y=22
  pick 3
  tool 4
  glide 190 50
  paint 190 50 202 64 190 84 178 64 190 50
  glide 178 64
  paint 178 64 202 64
  at_x=202
  pick 9
  tool 5
  glide 107 113
  paint 107 113
  glide 236 150
  echo "wait 40"
  echo "record stop"
  echo "key q"
} | run EditQRB session
cp "$work/session/editor-session.gif" "$out/"

# ---- The viewer ------------------------------------------------------------

# Picture 34 alone: the title screen, the picture, the middle of the explosion
# and its end. A retrace is 1/70 s; the waits add up to the times in
# docs/viewer.md.
run Kaboomer viewer . 34 <<'EOF'
wait 100
shot title.png
wait 200
shot picture.png
wait 150
shot explosion.png
wait 6
shot explosion-end.png
key Space
EOF
figure viewer/title viewer-title
figure viewer/picture viewer-picture
figure viewer/explosion viewer-explosion
figure viewer/explosion-end viewer-explosion-end

# Picture 34's whole show as an animated GIF: the title screen, the picture,
# its explosion and the pause after it.
run Kaboomer show . 34 <<'EOF'
record start viewer-show.gif
wait 520
record stop
key Space
EOF
cp "$work/show/viewer-show.gif" "$out/"

# ---- The qrb tool ----------------------------------------------------------

"$bin/qrb" sheet "$work/sample/Resource.qrb" "$out/sample-sheet.png" --force >/dev/null

# ---- The programs' icons ---------------------------------------------------

icons="$work/hicolor"
mkdir -p "$icons/scalable/apps"
for icon in editqrb kaboomer; do
  for size in 32 48 64 128 256; do
    mkdir -p "$icons/${size}x${size}/apps"
    "$figures/pixel_art" "$root/data/icons/$icon.txt" "$icons/${size}x${size}/apps/$icon.png" \
      --width "$size"
  done
  "$figures/pixel_art" "$root/data/icons/$icon.txt" "$icons/scalable/apps/$icon.svg" --svg
done

# ---- Replacing the old files -----------------------------------------------

# The page's pictures, web-*.png, come from docs/make-web-image.py and stay.
mkdir -p "$root/docs/images"
find "$root/docs/images" -maxdepth 1 \( -name '*.png' -o -name '*.gif' \) ! -name 'web-*.png' -delete
cp "$out"/*.png "$out"/*.gif "$root/docs/images/"
rm -rf "$root/data/icons/hicolor"
cp -r "$icons" "$root/data/icons/hicolor"
echo "make-images.sh: $(ls "$out" | wc -l) pictures in docs/images/, icons in data/icons/hicolor/"
