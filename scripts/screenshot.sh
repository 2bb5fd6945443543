#!/usr/bin/env bash
# Takes the README's picture of the window, docs/window.png: runs the built
# program on a virtual X server and grabs the window where the layout puts it.
#   scripts/screenshot.sh [EXECUTABLE] [OUTPUT]
set -euo pipefail
cd "$(dirname "$0")/.."

exe=${1:-build/release/app/zapas}
out=${2:-docs/window.png}
[[ -x "$exe" ]] || { echo "No $exe: build the release preset first" >&2; exit 1; }
mkdir -p "$(dirname "$out")"

# Inner size and design position of the main window; with no window manager
# on the virtual server the window has no frame and sits exactly there.
geometry=455x271+191+113

export EXE=$exe OUT=$out GEOMETRY=$geometry
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bash -c '
  QT_QPA_PLATFORM=xcb "$EXE" &
  pid=$!
  sleep 3
  import -window root -crop "$GEOMETRY" +repage "$OUT"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
'
echo "Wrote $out"
