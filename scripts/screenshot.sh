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

# With no window manager on the virtual server the window has no frame and
# sits at its design position; its size follows the font, so it is asked of
# the X server (xdotool) rather than assumed.
export EXE=$exe OUT=$out
# A settings folder of its own: the window opens at its design size, not
# where it was last closed.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bash -c '
  QT_QPA_PLATFORM=xcb "$EXE" &
  pid=$!
  window=$(xdotool search --sync --onlyvisible --name "Проблема запасов" | head -n 1)
  sleep 2
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$OUT"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
'
echo "Wrote $out"
