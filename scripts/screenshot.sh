#!/usr/bin/env bash
# Takes the README's pictures of the window, docs/window.png in Russian and
# docs/window-en.png in English: runs the built program on a virtual X
# server and grabs the window where the layout puts it.
#   scripts/screenshot.sh [EXECUTABLE] [OUTPUT] [LANGUAGE] [WINDOW]
# LANGUAGE is ru (the default) or en; with no OUTPUT, the picture of that
# language. WINDOW "record" takes the sales-record window instead
# (docs/record-window.png): the program opens a case file of four weeks of
# sales made here, and the window is opened from the menu by its keys.
set -euo pipefail
cd "$(dirname "$0")/.."

exe=${1:-build/release/app/zapas}
language=${3:-ru}
window=${4:-main}
case "$language" in
  ru) default_out=docs/window.png title="Проблема запасов" menu="alt+Cyrillic_er" item="Cyrillic_es"
      record_title="Спрос по истории продаж" ;;
  en) default_out=docs/window-en.png title="The Stock Problem" menu="alt+c" item="d"
      record_title="Demand from the Sales Record" ;;
  *) echo "No language $language: ru or en" >&2; exit 1 ;;
esac
case "$window" in
  main) ;;
  record) default_out=docs/record-window${default_out#docs/window} ;;
  *) echo "No window $window: main or record" >&2; exit 1 ;;
esac
out=${2:-$default_out}
[[ -x "$exe" ]] || { echo "No $exe: build the release preset first" >&2; exit 1; }
mkdir -p "$(dirname "$out")"

# With no window manager on the virtual server the window has no frame and
# sits at its design position; its size follows the font, so it is asked of
# the X server (xdotool) rather than assumed.
export EXE=$exe OUT=$out TITLE=$title WINDOW=$window MENU=$menu ITEM=$item RECORD_TITLE=$record_title
# A settings folder of its own: the window opens at its design size, not
# where it was last closed.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data
# The language as the menu would have chosen it (ui/settings/UserSettings.h).
mkdir -p "$XDG_CONFIG_HOME/zapas"
printf '[General]\nlanguage=%s\n' "$language" > "$XDG_CONFIG_HOME/zapas/zapas.conf"
# The case of the record window: the built-in example's tables and four
# weeks of a kiosk's deliveries and sales, dated, grouped by the kinds of day.
export CASE=
if [[ $window == record ]]; then
  CASE=$scratch/kiosk.zapas
  /usr/bin/python3 - "$CASE" "$language" <<'PY'
import json, random, sys, datetime
random.seed(7)
names = ["Известия", "Правда", "SPID-инфо"] if sys.argv[2] == "ru" else ["Izvestia", "Pravda", "SPID-info"]
day = "День" if sys.argv[2] == "ru" else "Day"
delivered, sold = ("завезено", "продано") if sys.argv[2] == "ru" else ("delivered", "sold")
rows = [[day] + [f"{n}: {w}" for n in names for w in (delivered, sold)]]
start = datetime.date(2026, 2, 2)
for i in range(28):
    date = start + datetime.timedelta(days=i)
    weekend = date.weekday() >= 5
    row = [date.isoformat()]
    for mean, deliver in ((30, 40), (8, 12), (22, 30)):
        demand = max(0, int(random.gauss(mean * (1.4 if weekend else 1.0), mean / 4)))
        row += [str(deliver), str(min(demand, deliver))]
    rows.append(row)
case = {"format": "zapas-case", "version": 2, "demandColumns": 7, "titles": names,
        "prices": [["0,5", "1,0", "0,2", "", "0,4", "0,0"], ["0,7", "1,2", "0,3", "0,6", "", "0,1"],
                   ["1,0", "2,0", "0,4", "0,3", "0,5", ""]],
        "demand": [["0", "10", "20", "30", "40", "50"], ["3", "17", "37", "29", "12", "2"],
                   ["4", "24", "33", "20", "12", "7"], ["6", "12", "43", "27", "10", "2"]],
        "results": [["", "", "", ""], ["", "", "", ""]],
        "record": rows, "recordGroup": "weekdays"}
open(sys.argv[1], "w", encoding="utf-8").write(json.dumps(case, ensure_ascii=False))
PY
fi
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bash -c '
  QT_QPA_PLATFORM=xcb "$EXE" $CASE &
  pid=$!
  window=$(xdotool search --sync --onlyvisible --name "$TITLE" | head -n 1)
  sleep 2
  if [[ $WINDOW == record ]]; then
    # "Расчёт" -> "Спрос по истории продаж…" by their keys.
    xdotool windowfocus --sync "$window" key --clearmodifiers "$MENU"
    sleep 0.5
    xdotool key --clearmodifiers "$ITEM"
    window=$(xdotool search --sync --onlyvisible --name "$RECORD_TITLE" | head -n 1)
    sleep 2
  fi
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
