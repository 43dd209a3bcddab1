#!/usr/bin/env bash
# Run by ctest in a build tree: makes the .deb with CPack, checks what it depends on,
# installs it into a fresh directory tree (dpkg -x) and plays the installed game from
# there: --version, a headless session that answers `state`, and --art-sheet into a
# temporary directory; then lintian, which must report no error.
# Usage: packaging/check-package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$(cd "$2" && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (scripts/deps.sh installs it)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls -t "$build"/packages/verdalune_*.deb | head -n 1)
echo "package: $deb"

# The runtime libraries, as dpkg-shlibdeps found them, and never a -dev package.
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for library in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libstdc++6 libc6; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library"
done
[[ $depends != *-dev* ]] || fail "Depends names a -dev package"
[[ $depends == *fonts-noto-core* ]] || fail "Depends lacks the fonts"

root=$work/root
dpkg -x "$deb" "$root"
game=$root/usr/games/verdalune
[[ -x $game ]] || fail "no usr/games/verdalune in the package"
for size in 16 22 24 32 48 64 128 256 512; do
  [[ -s $root/usr/share/icons/hicolor/${size}x${size}/apps/verdalune.png ]] || fail "no ${size}x${size} icon"
done
for file in usr/share/applications/org.verdalune.Verdalune.desktop usr/share/metainfo/org.verdalune.Verdalune.metainfo.xml \
  usr/share/man/man6/verdalune.6.gz usr/share/doc/verdalune/copyright usr/share/doc/verdalune/changelog.gz; do
  [[ -s $root/$file ]] || fail "no $file in the package"
done
# Nothing of this machine's build is baked in: the installed game runs wherever it is.
! grep -qF "$source" "$game" || fail "the installed game names the source tree $source"
! grep -qF "$(cd "$build" && pwd)" "$game" || fail "the installed game names the build tree"

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy HOME=$work/home XDG_CACHE_HOME=$work/cache
version=$("$game" --version)
[[ $version =~ ^verdalune\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed '$version'"
printf 'state\nquit\n' | "$game" --headless --data-dir "$work/data" >"$work/session.out" 2>"$work/session.log" ||
  fail "the headless session failed: $(tail -n 3 "$work/session.log")"
state=$(head -n 1 "$work/session.out")
[[ $state == '{"ok": true, "state": {"forest": "Regular"'* ]] || fail "the headless session answered '$state'"
"$game" --art-sheet "$work/sheets" >"$work/sheets.log" || fail "--art-sheet failed: $(tail -n 3 "$work/sheets.log")"
ls "$work/sheets"/*.png >/dev/null 2>&1 || fail "--art-sheet wrote no picture"
ls "$work/sheets"/*.wav >/dev/null 2>&1 || fail "--art-sheet wrote no sound"

# Errors fail; warnings and notes are printed for whoever looks.
lintian --fail-on error --allow-root "$deb" | tee "$work/lintian.log" || fail "lintian found errors"
echo "check-package: $version installs and runs from $(basename "$deb"); lintian: $(grep -c '^E:' "$work/lintian.log" || true) errors, $(grep -c '^W:' "$work/lintian.log" || true) warnings"
