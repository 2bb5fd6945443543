#!/usr/bin/env bash
# Checks what a release build installs and packages:
#   - cmake --install into a temporary prefix: the installed files are all
#     there, the desktop entry and the AppStream data validate, the MIME
#     database takes the case-file type, and the installed program runs;
#   - the Debian package: built, its contents listed and checked, lintian
#     reports no errors, and the program unpacked from it runs.
# Nothing is installed into the system.
# Usage: scripts/check-package.sh [build folder, default build/release]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
info="$build/info/include/ZapasInfo.h"
[[ -f "$info" ]] || { echo "check-package: no $info; build $build first" >&2; exit 1; }
field() { sed -n "s/.*inline constexpr char $1\[\] = \"\(.*\)\";.*/\1/p" "$info"; }
version=$(field Version)
id=$(field AppId)
mime=$(field CaseMimeType)
suffix=$(field CaseSuffix)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() { echo "check-package: $*" >&2; exit 1; }

# What a desktop needs of the program, relative to the prefix.
files=(
  bin/zapas
  bin/zapas-solve
  "share/applications/$id.desktop"
  "share/icons/hicolor/scalable/apps/$id.svg"
  "share/icons/hicolor/48x48/apps/$id.png"
  "share/icons/hicolor/256x256/apps/$id.png"
  "share/metainfo/$id.metainfo.xml"
  "share/mime/packages/$id.xml"
  share/man/man1/zapas.1.gz
  share/man/man1/zapas-solve.1.gz
  share/doc/zapas/copyright
  share/doc/zapas/changelog.gz
  share/doc/zapas/docs/user-guide.md
)

# The program must answer without a display: none is offered.
run_version() {
  local out
  out=$(env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$@" --version) || fail "$* --version failed"
  [[ "$out" == "zapas $version" ]] || fail "$* --version says '$out', not 'zapas $version'"
}

# The solver and the Python module under a prefix, by the system's Python 3.
run_batch() {
  local out
  out=$("$1/bin/zapas-solve" --version) || fail "$1/bin/zapas-solve --version failed"
  [[ "$out" == "zapas-solve $version" ]] || fail "zapas-solve --version says '$out', not 'zapas-solve $version'"
  out=$(PYTHONPATH="$1/lib/python3/dist-packages" PYTHONNOUSERSITE=1 /usr/bin/python3 -c \
        "import zapas; print(zapas.__file__); print(zapas.__version__)") || fail "python3 -c 'import zapas' failed"
  [[ "$out" == "$1/lib/python3/dist-packages/zapas."*.so$'\n'"$version" ]] \
    || fail "python3 imported another zapas, or another version: $out"
  echo "zapas-solve --version and python3 -c 'import zapas' under $1: $version"
}

echo "--- cmake --install into a temporary prefix"
prefix="$tmp/prefix"
env -u DESTDIR cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" \
  || { cat "$tmp/install.log"; fail "cmake --install failed"; }
for f in "${files[@]}"; do
  [[ -f "$prefix/$f" ]] || fail "not installed: $f"
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
# The refreshed MIME database knows case files by their suffix.
grep -q "^50:$mime:\*\.$suffix$" "$prefix/share/mime/globs2" \
  || fail "the MIME database in $prefix has no *.$suffix for $mime"
grep -q "^$mime application/json$" "$prefix/share/mime/subclasses" \
  || fail "$mime is not a kind of application/json"
run_version "$prefix/bin/zapas"
run_batch "$prefix"

echo "--- the Debian package"
cmake --build "$build" --target package >"$tmp/package.log" \
  || { cat "$tmp/package.log"; fail "building the package failed"; }
deb="$build/zapas_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || fail "no $deb"
echo "$deb: $(stat -c %s "$deb") bytes"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb" | tee "$tmp/contents"
for f in "${files[@]}"; do
  grep -q " \./usr/$f\$" "$tmp/contents" || fail "not in the package: /usr/$f"
done
# The caches belong to the target system, not to the package.
if grep -E ' \./usr/share/(mime/mime\.cache|applications/mimeinfo\.cache)$' "$tmp/contents"; then
  fail "the package holds a desktop cache"
fi
depends=$(dpkg-deb --field "$deb" Depends)
for d in fonts-liberation2 qt6-translations-l10n libqt6widgets6 libqt6core6 python3; do
  [[ ", $depends," == *", $d"[\ ,]* ]] || fail "Depends lacks $d: $depends"
done

echo "--- lintian"
lintian --fail-on error --info "$deb"

echo "--- the unpacked program"
dpkg-deb -x "$deb" "$tmp/unpacked"
run_version "$tmp/unpacked/usr/bin/zapas"
run_batch "$tmp/unpacked/usr"
echo "check-package: all good"
