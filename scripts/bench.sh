#!/usr/bin/env bash
# Builds the programs and the benchmarks (Release, in build/), runs every
# measurement and prints one table: each figure the median of repeated runs,
# beside its goal, and where a goal is a ratio, the ratio to a baseline
# measured in the same run. The table goes to standard output and to
# build/bench.txt, followed by the command behind each figure.
#
#   scripts/bench.sh
#
# BENCH_BUILD (build, the release preset of CMakePresets.json), BENCH_RUNS
# (9 repetitions of each benchmark and each program run), BENCH_IDLE_RUNS
# (3) and BENCH_IDLE_SECONDS (10) change where it builds and how long it
# measures (BENCH_IDLE_RUNS is also the rounds of qrb at scale);
# BENCH_QRB_BASELINE names a qrb of another build to measure beside this
# one; JOBS the build jobs, every core unless it says otherwise. The
# viewer's whole show in a window, with BENCH_LOADERS threads (one fewer
# than the cores) spinning beside it, takes 17 minutes of real time. The
# benchmarks need the run, test and web groups of packages.txt, which it
# checks first as ./run.sh does (Google Benchmark, xvfb-run for the window
# figures, emscripten and Chromium for the page's); the thumbnail's
# comparison gdk-pixbuf-thumbnailer (libgdk-pixbuf2.0-bin; its column is left
# out without it). Never part of ./test.sh.
set -euo pipefail
source "$(dirname "$0")/lib/build.sh"
cd "$QRB_ROOT"

scripts/packages.sh --for bench.sh run test web

build=${BENCH_BUILD:-build}
runs=${BENCH_RUNS:-9}
idle_runs=${BENCH_IDLE_RUNS:-3}
idle_seconds=${BENCH_IDLE_SECONDS:-10}
idle_settle=2
title_waits=3
painting_retraces=700
loaders=${BENCH_LOADERS:-$(( $(nproc) > 1 ? $(nproc) - 1 : 1 ))}
bin=$build/bin
work=$build/bench
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24")

# The viewer's show of the 151 sample pictures ends before this retrace; its
# last key comes then. The check below fails when the show grows past it.
show_retraces=73000

echo "== Release build ($build/)" >&2
configure_preset release "$build" >/dev/null
build_tree "$build" EditQRB Kaboomer qrb bench_resource bench_graphics \
  bench_editor bench_viewer bench_baselines bench_window idle_cpu run_cost title_wait_idle \
  bench_qrb painting_retraces present_times show_lateness >&2

mkdir -p "$work"
sample=$work/sample
[[ -f $sample/Resource.qrb ]] || "$bin/qrb" sample "$sample" >&2
printf 'key Q\n' >"$work/editor-quit.txt"
printf 'wait %d\nkey Space\n' "$show_retraces" >"$work/viewer-show.txt"
printf 'wait %d\nkey Space\n' $((show_retraces + 10000)) >"$work/viewer-show-later.txt"
# One picture's show: title, picture, explosion and the pauses, then the
# last key.
printf 'wait 600\nkey Space\n' >"$work/one-show.txt"

# Every command behind a figure, one a line, quoted as a shell reads it.
commands=$work/commands.txt
: >"$commands"
quoted() {
  local word line=""
  for word in "$@"; do
    [[ $word =~ [[:space:]] ]] && word="'$word'"
    line+="${line:+ }$word"
  done
  echo "$line"
}
# Runs a command whose output is shown on standard error and kept, and
# notes it for the list of commands.
measure() {
  quoted "$@" >>"$commands"
  echo "== $(quoted "$@")" >&2
  local output
  output=$("$@")
  printf '%s\n' "$output" >&2
  printf '%s\n' "$output"
}

# Every median of a Google Benchmark program, as "name real_ns cpu_ns".
medians=$work/medians.txt
: >"$medians"
benchmark() {
  local output
  output=$(measure "$@" --benchmark_repetitions="$runs" --benchmark_min_time=0.1 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv)
  awk -F, '$1 ~ /_median"$/ {
      name = $1; gsub(/"/, "", name); sub(/_median$/, "", name); sub(/\/real_time$/, "", name)
      scale = ($5 == "ns") ? 1 : ($5 == "us") ? 1e3 : ($5 == "ms") ? 1e6 : 1e9
      printf "%s %.3f %.3f\n", name, $3 * scale, $4 * scale
    }' <<<"$output" >>"$medians"
}
# The median time of a benchmark in nanoseconds: processor time, or with
# "real" the wall time.
ns() {
  local column=3
  [[ ${2:-} == real ]] && column=2
  awk -v name="$1" -v column="$column" '$1 == name { print $column; found = 1 }
    END { if (!found) { print "bench.sh: no figure for " name > "/dev/stderr"; exit 1 } }' "$medians"
}

benchmark "$bin/bench_resource"
benchmark "$bin/bench_graphics"
benchmark "$bin/bench_baselines"
benchmark "$bin/bench_editor"
benchmark "$bin/bench_viewer"
benchmark "${xvfb[@]}" "$bin/bench_window"
benchmark "$bin/bench_qrb"

# The last line of idle_cpu, title_wait_idle and run_cost holds the medians.
last_line() { tail -n 1 <<<"$1"; }
editor_idle=$(last_line "$(measure "${xvfb[@]}" "$bin/idle_cpu" "$idle_runs" "$idle_settle" \
  "$idle_seconds" -- "$bin/EditQRB" "$sample")" | awk '{ print $2 }')
title_idle=$(last_line "$(measure "${xvfb[@]}" "$bin/title_wait_idle" "$idle_runs" \
  "$title_waits")" | awk '{ print $2 }')
# Late retraces off and on, the main loop's turn off and on (median, longest).
painting=$(last_line "$(measure "${xvfb[@]}" "$bin/painting_retraces" "$idle_runs" \
  "$painting_retraces")")
editor_run=$(last_line "$(measure env QRB_DISPLAY=headless QRB_INPUT="$work/editor-quit.txt" \
  "$bin/run_cost" "$runs" -- "$bin/EditQRB" "$sample")")
viewer_run=$(last_line "$(measure env QRB_DISPLAY=headless QRB_INPUT="$work/viewer-show.txt" \
  "$bin/run_cost" "$runs" -- "$bin/Kaboomer" "$sample")")
viewer_recorded=$(last_line "$(measure env QRB_DISPLAY=headless QRB_INPUT="$work/viewer-show.txt" \
  QRB_RECORD="$work/show.gif" "$bin/run_cost" "$runs" -- "$bin/Kaboomer" "$sample")")

# A present at scale 4 frame by frame, and the whole show in the window at
# scale 4, recorded, with the other cores busy.
presents=$(last_line "$(measure "${xvfb[@]}" "$bin/present_times" 600)")
lateness=$(last_line "$(measure env QRB_SCALE=4 QRB_INPUT="$work/viewer-show.txt" "${xvfb[@]}" \
  "$bin/show_lateness" "$loaders" "$work" -- "$bin/Kaboomer" "$sample")")

# The largest recording of one picture's show, of all 151.
largest_show=0
largest_picture=0
for ((n = 0; n <= 150; n++)); do
  QRB_DISPLAY=headless QRB_INPUT="$work/one-show.txt" QRB_RECORD="$work/one-show.gif" \
    "$bin/Kaboomer" "$sample" "$n"
  size=$(stat -c %s "$work/one-show.gif")
  if ((size > largest_show)); then
    largest_show=$size
    largest_picture=$n
  fi
done
echo "for N in 0 ... 150: QRB_DISPLAY=headless QRB_INPUT=$work/one-show.txt" \
  "QRB_RECORD=$work/one-show.gif $bin/Kaboomer $sample N; the largest file" >>"$commands"

# A key that came before the show's end would have cut it short and left
# another last frame than a key that comes much later.
QRB_DISPLAY=headless QRB_INPUT="$work/viewer-show.txt" QRB_DUMP="$work/show-end.dump" \
  "$bin/Kaboomer" "$sample"
QRB_DISPLAY=headless QRB_INPUT="$work/viewer-show-later.txt" QRB_DUMP="$work/show-later.dump" \
  "$bin/Kaboomer" "$sample"
if ! cmp -s "$work/show-end.dump" "$work/show-later.dump"; then
  echo "bench.sh: the viewer's show runs past $show_retraces retraces; raise show_retraces" >&2
  exit 1
fi

# The page's figures in headless Chromium (./web.sh builds build-web/site/).
echo "== Web build (build-web/)" >&2
./web.sh >&2
web_figures=$work/web.txt
measure /usr/bin/python3 bench/web/page_bench.py build-web/site "$runs" >"$web_figures"
web() { awk -v name="$1" '$1 == name { print $2 }' "$web_figures"; }

# One row: what, the figure, the goal, and whether it is met (the awk test
# on v, the figure).
row() { printf '%-52s %-22s %-22s %s\n' "$1" "$2" "$3" "$4"; }
met() { awk -v v="$1" "BEGIN { exit !($2) }" && echo yes || echo NO; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }
us() { awk -v t="$1" 'BEGIN { printf "%.2f us", t / 1e3 }'; }
ms() { awk -v t="$1" 'BEGIN { printf "%.3f ms", t / 1e6 }'; }

# A planar conversion beside its plain version and its copy of bytes.
codec_rows() {
  local name=$1 plain=$2 copy=$3 copied=$4
  local t p c
  t=$(ns "BM_$name")
  p=$(ratio "$(ns "$plain")" "$t")
  c=$(ratio "$t" "$(ns "$copy")")
  row "$name, one record" "$(us "$t")" "" ""
  row "  plain bit-by-bit version / it" "$p x" ">= 3 x" "$(met "$p" 'v >= 3')"
  # Not met by portable code: the note under the table says why.
  local verdict
  verdict=$(met "$c" 'v <= 10')
  [[ $verdict == NO ]] && verdict="NO, see (1)" && codec_missed=1
  row "  it / memcpy of the $copied bytes it produces" "$c x" "<= 10 x" "$verdict"
}

# A canvas transfer beside its plain version and a memset of the canvas.
transfer_rows() {
  local name=$1 plain=$2 label=$3
  local t p rows whole
  t=$(ns "$name")
  p=$(ratio "$(ns "$plain")" "$t")
  rows=$(ratio "$t" "$(ns BM_MemsetCanvasRows)")
  whole=$(ratio "$t" "$(ns BM_MemsetCanvasPixels)")
  row "$label" "$(us "$t")" "" ""
  row "  plain multiply-and-divide version / it" "$p x" ">= 2 x" "$(met "$p" 'v >= 2')"
  row "  it / memset of the canvas rows, row by row" "$rows x" "<= 25 x" "$(met "$rows" 'v <= 25')"
  row "  it / one memset of as many bytes in a run" "$whole x" "<= 25 x" "$(met "$whole" 'v <= 25')"
}

# The page in headless Chromium: the editor's first frame, each program's
# module and script as served, the viewer's show in the page and a present.
web_rows() {
  local program bytes packed first show present
  first=$(web first_frame_ms)
  row "web: editor's first frame, first visit" "$first ms" "<= 400 ms" \
    "$(met "$first" 'v <= 400')"
  for program in EditQRB Kaboomer; do
    bytes=$(web "${program}_bytes")
    packed=$(web "${program}_gzip_bytes")
    row "web: $program.js + $program.wasm as served" "$(awk -v b="$bytes" 'BEGIN { printf "%.0f KB", b / 1e3 }')" \
      "<= 1.5 MB" "$(met "$bytes" 'v <= 1.5e6')"
    row "  gzip-compressed" "$(awk -v b="$packed" 'BEGIN { printf "%.0f KB", b / 1e3 }')" "<= 500 KB" \
      "$(met "$packed" 'v <= 500e3')"
  done
  show=$(web show_times_real_time)
  row "web: viewer's 151 pictures headless in the page" "$(web show_ms) ms" "" ""
  row "  times real time" "$show x" ">= 50 x" "$(met "$show" 'v >= 50')"
  present=$(web present_ms)
  row "web: one present to the canvas (explosions)" "$present ms" "<= 1 ms" "$(met "$present" 'v <= 1')"
  row "web: a static page, % of a core (all Chromium)" "$(web idle_static_percent) %" "" ""
  for wait in "editor waiting:editor" "viewer's title wait:viewer"; do
    idle=$(web "idle_${wait#*:}_percent")
    row "web: ${wait%:*}, % of a core" "$idle %" "<= 0.5 %" "$(met "$idle" 'v <= 0.5')"
  done
}

# qrb thumbnail of the sample file at the sizes file managers ask for,
# wall time, the PNG put in place on the disk included.
thumbnail_rows() {
  local size t
  for size in 128 256; do
    t=$(ns "BM_Thumbnail/$size" real)
    row "qrb thumbnail, $size px (a file manager's)" "$(ms "$t")" "<= 20 ms" "$(met "$t" 'v <= 20e6')"
  done
  row "  at 1024 px, the largest it makes" "$(ms "$(ns BM_Thumbnail/1024 real)")" "" ""
}

# The standing keep: the editor painting in a window with it off and on,
# and one keep's own time. A goal missed points to the note under the table.
keep_missed=0
keep_verdict() {
  verdict=$(met "$1" "$2")
  [[ $verdict == NO ]] && verdict="NO, see (2)" && keep_missed=1
  return 0
}
standing_rows() {
  local verdict
  local late_off late_on turn_off turn_on longest_off longest_on keep_turn keep full
  read -r _ late_off late_on turn_off turn_on longest_off longest_on keep_turn <<<"$painting"
  keep_verdict "$late_off" 'v == 0'
  row "editor painting, window: retraces late, keep off" "$late_off of $painting_retraces" "0" \
    "$verdict"
  keep_verdict "$late_on" 'v == 0'
  row "  keep on (a standing keep twice a second)" "$late_on of $painting_retraces" "0" "$verdict"
  row "  main loop's turn, keep off / on" "$turn_off / $turn_on us" "" ""
  row "  longest turn, keep off / on" "$longest_off / $longest_on us" "" ""
  row "  a turn that starts a keep (hands it over)" "$keep_turn us" "" ""
  keep=$(ns BM_StandingKeep/0 real)
  full=$(ns BM_StandingKeep/150 real)
  row "one standing keep, wall time, empty folder" "$(ms "$keep")" "" ""
  keep_verdict "$full" 'v <= 2e6'
  row "  folder of 150 kept pictures (background)" "$(ms "$full")" "<= 2 ms" "$verdict"
  row "  baseline: the whole folder written anew" "$(ms "$(ns BM_StandingKeepWholeFolder/150 real)")" \
    "" ""
}

codec_missed=0

table() {
  local present view_ms view_s real_time fill check explode waits
  row "what" "median" "goal" "met"
  row "idle CPU, editor waiting, window (Xvfb)" "$editor_idle % of a core" "<= 0.5 %" \
    "$(met "$editor_idle" 'v <= 0.5')"
  row "idle CPU, viewer's title wait, window (Xvfb)" "$title_idle % of a core" "<= 0.5 %" \
    "$(met "$title_idle" 'v <= 0.5')"
  present=$(ns BM_PresentFrameAtScale3 real)
  row "one frame shown at scale 3 (Xvfb), wall time" "$(ms "$present")" "<= 2 ms" \
    "$(met "$present" 'v <= 2e6')"
  row "  of which the frame through the colour table" "$(ms "$(ns BM_ComposeVisibleFrame)")" "" ""
  row "present at scale 4 (Xvfb), whole, median" "$(awk '{ print $3 }' <<<"$presents") ms" "" ""
  row "  99th percentile" "$(awk '{ print $4 }' <<<"$presents") ms" "" ""
  row "  the program's share (hand-over), median" "$(awk '{ print $1 }' <<<"$presents") ms" \
    "<= 0.2 ms" "$(met "$(awk '{ print $1 }' <<<"$presents")" 'v <= 0.2')"
  row "  the program's share, 99th percentile" "$(awk '{ print $2 }' <<<"$presents") ms" "" ""
  late=$(awk '{ print $3 }' <<<"$lateness")
  row "retraces late, 151-picture show in a window, recorded" "$late" "0" "$(met "$late" 'v == 0')"
  row "  at scale 4 beside $loaders spinning threads: frames late" \
    "$(awk '{ print $4 }' <<<"$lateness") of $(awk '{ print $2 }' <<<"$lateness")" "" ""
  view_ms=$(awk '{ print $2 }' <<<"$viewer_run")
  view_s=$(awk -v t="$view_ms" 'BEGIN { printf "%.3f", t / 1e3 }')
  real_time=$(awk -v t="$view_ms" -v n="$show_retraces" 'BEGIN { printf "%.0f", n / 70 / (t / 1e3) }')
  row "viewer headless, 151 pictures ($show_retraces retraces)" "$view_s s" "<= 3 s" \
    "$(met "$view_s" 'v <= 3')"
  row "  times real time" "$real_time x" ">= 350 x" "$(met "$real_time" 'v >= 350')"
  view_ms=$(awk '{ print $2 }' <<<"$viewer_recorded")
  view_s=$(awk -v t="$view_ms" 'BEGIN { printf "%.3f", t / 1e3 }')
  real_time=$(awk -v t="$view_ms" -v n="$show_retraces" 'BEGIN { printf "%.0f", n / 70 / (t / 1e3) }')
  row "viewer headless, 151 pictures, recorded (QRB_RECORD)" "$view_s s" "" ""
  row "  times real time" "$real_time x" ">= 350 x" "$(met "$real_time" 'v >= 350')"
  row "  peak memory" "$(awk '{ printf "%.1f MB", $8 / 1024 }' <<<"$viewer_recorded")" "" ""
  row "largest recording of one picture's show (picture $largest_picture)" \
    "$(awk -v b="$largest_show" 'BEGIN { printf "%.3f MB", b / 1e6 }')" "<= 1.5 MB" \
    "$(met "$largest_show" 'v <= 1.5e6')"
  recording=$(awk -v r="$(ns BM_ShowExplosionRecorded)" -v p="$(ns BM_ShowExplosion)" \
    'BEGIN { print (r - p) / 146 }')
  row "recording an explosion over a picture, per retrace" "$(ms "$recording")" "<= 0.5 ms" \
    "$(met "$recording" 'v <= 0.5e6')"
  row "editor headless, start to first picture (and Q)" "$(awk '{ print $2 }' <<<"$editor_run") ms" \
    "<= 50 ms" "$(met "$(awk '{ print $2 }' <<<"$editor_run")" 'v <= 50')"
  row "peak memory, editor headless" "$(awk '{ printf "%.1f MB", $8 / 1024 }' <<<"$editor_run")" \
    "<= 16 MB" "$(met "$(awk '{ print $8 }' <<<"$editor_run")" 'v <= 16 * 1024')"
  row "peak memory, viewer headless (151 pictures)" \
    "$(awk '{ printf "%.1f MB", $8 / 1024 }' <<<"$viewer_run")" "<= 16 MB" \
    "$(met "$(awk '{ print $8 }' <<<"$viewer_run")" 'v <= 16 * 1024')"
  codec_rows DecodePlanar BM_PlainDecodePlanar BM_CopyPixels 10,416
  codec_rows DecodePlanarOffset BM_PlainDecodePlanarOffset BM_CopyPixels 10,416
  codec_rows EncodePlanar BM_PlainEncodePlanar BM_CopyPlanarBytes 5,208
  transfer_rows BM_DrawScaledCanvas BM_PlainDrawCanvas "DrawScaled of the canvas, 224 x 186, opaque"
  transfer_rows BM_GrabScaledCanvas BM_PlainGrabCanvas "GrabScaled of the canvas"
  fill=$(ns BM_FourWayFillOfThePlainCanvas)
  row "four-way fill of the whole plain canvas" "$(ms "$fill")" "<= 0.3 ms" \
    "$(met "$fill" 'v <= 0.3e6')"
  check=$(ns BM_UnsavedChangeCheck)
  row "unsaved-change check after a code (title, recovery)" "$(us "$check")" "<= 143 us (1 % of a retrace)" \
    "$(met "$check" 'v <= 143e3')"
  row "  it / GrabScaled of the canvas" "$(ratio "$check" "$(ns BM_GrabScaledCanvas)") x" "" ""
  standing_rows
  explode=$(ns BM_Explode)
  waits=$(ns BM_ExplosionRetraceWaits)
  row "one explosion, 73 steps, headless" "$(ms "$explode")" "<= 2 ms" "$(met "$explode" 'v <= 2e6')"
  row "  of which its 146 headless retrace waits" "$(ms "$waits")" "" ""
  thumbnail_rows
  web_rows
  if ((codec_missed)); then
    echo
    echo "(1) The planar codec's goal of 10 x a memcpy cannot be met in portable C++: it leaves"
    echo "    about 0.4 cycles a pixel, less than the table lookups and 16-bit stores need; only"
    echo "    AVX2 byte shuffles would meet it (docs/performance.md, \"Planar codec\")."
  fi
  if ((keep_missed)); then
    echo
    echo "(2) Under load a few retraces are late with the keep off as with it on, and the disk"
    echo "    makes one keep slower than 2 ms; the keep's file work is on a thread of its own"
    echo "    (docs/performance.md, \"The standing keep\")."
  fi
  echo
  echo "Medians of $runs repetitions; idle CPU: median of $idle_runs runs, each $idle_seconds s (editor) or $title_waits title waits (viewer)."
  echo "Commands, run in the repository:"
  sed 's/^/  /' "$commands"
}

table | tee "$build/bench.txt"

# qrb's commands on large files, and its thumbnail beside
# gdk-pixbuf-thumbnailer's, whole commands; BENCH_QRB_BASELINE, another
# build's qrb (main's, say), runs beside it in the same rounds.
qrb_baseline=()
[[ -n ${BENCH_QRB_BASELINE:-} ]] && qrb_baseline=("$BENCH_QRB_BASELINE")
{
  echo
  echo "qrb at scale, whole commands:"
  /usr/bin/python3 bench/qrb/scale_bench.py "$bin/qrb" "${qrb_baseline[@]}" --rounds "$idle_runs"
  echo
  echo "qrb thumbnail beside gdk-pixbuf-thumbnailer, whole commands:"
  /usr/bin/python3 bench/qrb/thumbnail_start_bench.py "$bin/qrb" "${qrb_baseline[@]}"
} | tee -a "$build/bench.txt"
