#!/usr/bin/env bash
# The real program on a virtual X server with a window manager, driven by
# the keyboard as a user drives it (xdotool), and watched from inside by the
# watch probe: it starts, F9 calculates, keys typed during a long search all
# reach the cell, the window's thread idles during that search, and closing
# the window then ends the program with exit code 0.
#   DesktopTest.sh ZAPAS_EXECUTABLE PROBE_PLUGIN_DIR [ru|en]
# The program starts on a desktop of the language given (the C locale for
# Russian, the program's own; en_US for English) and is expected to speak it.
# It runs inside a D-Bus session bus of its own, with the accessibility bus
# on, as a desktop session would have them: whatever bus the caller has is
# not used, so a bare machine and a desktop one run the same test.
# Exit code 77 (a skipped test to ctest) when Xvfb, openbox, xdotool,
# xwininfo, dbus-run-session or the accessibility bus launcher is missing.
set -u
exe=$1
probes=$2
language=${3:-ru}
# What the window says, in the language it runs in.
if [[ $language == en ]]; then
  desktop_locale=en_US.UTF-8 demand="Newspaper demand" results="Results" done="Calculation done"
  examined="Plans examined: " long="Long search"
else
  desktop_locale=C.UTF-8 demand="Спрос на газету" results="Итоги" done="Расчёт окончен"
  examined="Проверено планов: " long="Долгий поиск"
fi

for tool in Xvfb openbox xdotool xwininfo dbus-run-session dbus-send; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
if [[ ! -x /usr/libexec/at-spi-bus-launcher ]]; then
  echo "SKIP: at-spi2-core is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi

# Once more inside a session bus of its own, which ends with the test, in a
# folder of its own made for this run: its home, its runtime folder (where
# the accessibility bus puts its socket) and its cache, settings and data
# folders. They are set before the session bus starts, since the services
# it starts (the accessibility bus and its registry) take its environment:
# two runs at once, from one build or from two, share nothing.
if [[ ${ZAPAS_DESKTOP_BUS:-} != started ]]; then
  run=$(mktemp -d "${TMPDIR:-/tmp}/zapas-desktop.XXXXXX") || exit 1
  trap 'rm -rf "$run"' EXIT
  trap 'exit 143' TERM INT HUP
  mkdir -m 700 "$run/home" "$run/runtime" "$run/work" || exit 1
  env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS -u XDG_SESSION_ID ZAPAS_DESKTOP_BUS=started \
    ZAPAS_DESKTOP_WORK="$run/work" HOME="$run/home" XDG_RUNTIME_DIR="$run/runtime" \
    XDG_CACHE_HOME="$run/home/.cache" XDG_CONFIG_HOME="$run/home/.config" XDG_DATA_HOME="$run/home/.local/share" \
    XDG_STATE_HOME="$run/home/.local/state" dbus-run-session -- bash "$0" "$@"
  exit $?
fi

work=$ZAPAS_DESKTOP_WORK
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- program output:"
  cat "$work/out"
  echo "--- program errors:"
  cat "$work/err"
  exit 1
}

# Waits up to $2 tenths of a second for the command $1 to succeed.
await() {
  local i
  for ((i = 0; i < $2; ++i)); do
    eval "$1" && return 0
    sleep 0.1
  done
  return 1
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>"$work/xvfb" &
pids+=($!)
await '[[ -s $work/display ]]' 100 || { cat "$work/xvfb"; echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=:$(cat "$work/display")
# The accessibility bus, started by the session bus on request, switched on
# as a desktop does when a screen reader runs: Qt then talks AT-SPI to it.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true >"$work/a11y" 2>&1 ||
  { cat "$work/a11y"; echo "FAIL: the accessibility bus did not start"; exit 1; }
: >"$work/out"
# The tables it keeps and its settings go to the work folder, not the user's.
env -u LANGUAGE -u LC_MESSAGES -u LANG LC_ALL=$desktop_locale XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config \
  QT_QPA_PLATFORM=xcb QT_PLUGIN_PATH=$probes QT_QPA_GENERIC_PLUGINS=zapaswatch "$exe" >"$work/out" 2>"$work/err" &
zapas=$!
pids+=($zapas)

# The window first, then the window manager, which takes over the windows it
# finds mapped when it starts: no race between the two.
window=$(timeout 20 xdotool search --sync --onlyvisible --classname '^zapas$' | head -n 1)
[[ -n $window ]] || fail "the window did not appear"
openbox --sm-disable >"$work/openbox" 2>&1 &
pids+=($!)
framed() { xwininfo -id "$window" -tree 2>/dev/null | grep -q 'Parent window id' && ! xwininfo -id "$window" -tree | grep -q 'Parent window id: .*(the root window)'; }
await framed 100 || { cat "$work/openbox"; fail "the window manager did not take the window"; }
xdotool windowactivate --sync "$window" 2>/dev/null || true
await '[[ $(xdotool getactivewindow 2>/dev/null) == "$window" ]]' 50 || echo "note: the window did not become active"

# Asks the probe for a snapshot and leaves it in $work/snapshot.
snapshots=0
snapshot() {
  xdotool key F12
  snapshots=$((snapshots + 1))
  await '(( $(grep -c "^end$" "$work/out") >= snapshots ))' 50 || fail "no snapshot $snapshots"
  awk -v n="$snapshots" '/^snapshot$/ { k++ } k == n' "$work/out" >"$work/snapshot"
}
expect() {
  grep -qF -- "$1" "$work/snapshot" || { echo "--- snapshot:"; cat "$work/snapshot"; fail "$2"; }
}
# Snapshots until one shows $1, for up to 20 s.
expect_soon() {
  local i
  for ((i = 0; i < 100; ++i)); do
    snapshot
    grep -qF -- "$1" "$work/snapshot" && return 0
    sleep 0.2
  done
  expect "$1" "$2"
}

snapshot
expect "focus $demand" "the demand table does not have the focus at the start"
expect "accessibility on" "the window does not talk to the accessibility bus"
expect "table $demand: 0|10|20|30|40|50;" "the demand table does not start with the built-in levels"

# F9 calculates the built-in example.
xdotool key F9
expect_soon "status $done" "the status line does not say the calculation ended"
expect "table $results: 31|0|30|;" "F9 did not calculate (no stock 31, 0, 30)"

# A level that makes the search run for ages: typed over the selected "0".
xdotool type --delay 30 2147483647
xdotool key F9
expect_soon "status $examined" "the progress does not show in the status bar"
# During the search: the next cell, and a new text for it.
xdotool key --delay 60 Right 7 7
xdotool type --delay 60 ' 1,5'
snapshot # after the keys: they come first
expect "table $demand: 2147483647|77 1,5|20|30|40|50;" "keys typed during the search did not all reach the cell"
expect "status $long" "the long search does not say it is long"
expect "focus $demand" "the focus left the demand table during the search"

# The search cannot finish: meanwhile the window's own thread (the main
# thread, whose id is the process's) waits for events. It once used about a
# whole core delivering every plan found; now a few hundredths of one.
ticks() { awk '{ print $14 + $15 }' "/proc/$zapas/task/$zapas/stat"; }
before=$(ticks)
sleep 2
used=$(($(ticks) - before))
hz=$(getconf CLK_TCK)
echo "the window's thread used $used of $((2 * hz)) clock ticks in 2 s of an endless search"
((used * 5 < 2 * hz)) || fail "the window's thread is busy during the search ($used of $((2 * hz)) ticks)"

# Closing the window during the search ends the program.
# Alt+F4 is the window manager's: it asks the window to close.
xdotool key alt+F4
if ! await '! kill -0 $zapas 2>/dev/null' 100; then
  fail "the program did not end within 10 s of closing its window during a search"
fi
wait "$zapas"
code=$?
[[ $code -eq 0 ]] || fail "exit code $code, not 0"
grep -q '^quit$' "$work/out" || fail "the message loop did not end"
echo "PASS: started, calculated with F9, typed during a long search, closed during it (exit code 0)"
