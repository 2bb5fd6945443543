#!/usr/bin/env bash
# Installs what is missing, builds the release preset and opens the window;
# its arguments go to the program (a case file to open, --help, ...).
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/app/zapas "$@"
