#!/usr/bin/env bash
# Takes the README's pictures of the window, docs/window.png in Russian and
# docs/window-en.png in English: runs the built program on a virtual X
# server and grabs the window where the layout puts it.
#   scripts/screenshot.sh [EXECUTABLE] [OUTPUT] [LANGUAGE]
# LANGUAGE is ru (the default) or en; with no OUTPUT, the picture of that
# language.
set -euo pipefail
cd "$(dirname "$0")/.."

exe=${1:-build/release/app/zapas}
language=${3:-ru}
case "$language" in
  ru) default_out=docs/window.png title="Проблема запасов" ;;
  en) default_out=docs/window-en.png title="The Stock Problem" ;;
  *) echo "No language $language: ru or en" >&2; exit 1 ;;
esac
out=${2:-$default_out}
[[ -x "$exe" ]] || { echo "No $exe: build the release preset first" >&2; exit 1; }
mkdir -p "$(dirname "$out")"

# With no window manager on the virtual server the window has no frame and
# sits at its design position; its size follows the font, so it is asked of
# the X server (xdotool) rather than assumed.
export EXE=$exe OUT=$out TITLE=$title
# A settings folder of its own: the window opens at its design size, not
# where it was last closed.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data
# The language as the menu would have chosen it (ui/settings/UserSettings.h).
mkdir -p "$XDG_CONFIG_HOME/zapas"
printf '[General]\nlanguage=%s\n' "$language" > "$XDG_CONFIG_HOME/zapas/zapas.conf"
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bash -c '
  QT_QPA_PLATFORM=xcb "$EXE" &
  pid=$!
  window=$(xdotool search --sync --onlyvisible --name "$TITLE" | head -n 1)
  sleep 2
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # The text cursor in the demand table blinks (once a second): grabs over
  # more than a blink, and the darkest of them, the one with the cursor
  # shown, so that the same build always gives the same picture.
  best= least=
  for i in $(seq 1 12); do
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$OUT.$i.png"
    mean=$(identify -precision 16 -format "%[fx:mean]" "$OUT.$i.png")
    if [[ -z $least ]] || awk -v a="$mean" -v b="$least" "BEGIN { exit !(a < b) }"; then
      best=$OUT.$i.png least=$mean
    fi
    sleep 0.1
  done
  mv "$best" "$OUT"
  rm -f "$OUT".*.png
  kill "$pid"
  wait "$pid" 2>/dev/null || true
'
echo "Wrote $out"
