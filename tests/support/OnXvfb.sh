#!/usr/bin/env bash
# Runs a Qt Test program on a virtual X server (Xvfb) through Qt's xcb
# platform, inside a D-Bus session bus of its own, so that it meets what an
# X11 desktop brings: its key bindings (the platform's Delete also holds
# Ctrl+D there) and its window system.
#   OnXvfb.sh PROGRAM [ARGUMENTS...]
# Exit code 77 (a skipped test to ctest) when Xvfb or dbus-run-session is
# missing.
set -u

for tool in Xvfb dbus-run-session; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

# Once more inside a session bus of its own, which ends with the program.
if [[ ${ZAPAS_XVFB_BUS:-} != started ]]; then
  unset DBUS_SESSION_BUS_ADDRESS
  exec env ZAPAS_XVFB_BUS=started dbus-run-session -- bash "$0" "$@"
fi

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>"$work/xvfb" &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
for ((i = 0; i < 100; ++i)); do
  [[ -s $work/display ]] && break
  sleep 0.1
done
if [[ ! -s $work/display ]]; then
  cat "$work/xvfb"
  echo "FAIL: Xvfb did not start"
  exit 1
fi

DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb "$@"
