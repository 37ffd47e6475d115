#!/usr/bin/env bash
# Checks a built vesper-dome package: the files it holds, lintian (no
# errors or warnings), and the desktop entry, metainfo and man pages as
# installed.
#
#   scripts/check-deb.sh PACKAGE.deb
set -euo pipefail
deb=$1
status=0

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's#^\./#/#')
id=org.vesperdome.VesperDome
expected=(
  /usr/games/vesper-dome /usr/lib/games/vesper-dome/vdome /usr/lib/games/vesper-dome/vdomecfg
  /usr/share/games/vesper-dome/vdome.xyz /usr/share/games/vesper-dome/vdome.cnm
  /usr/share/games/vesper-dome/moon.dat /usr/share/games/vesper-dome/mface.dat
  /usr/share/games/vesper-dome/Orion /usr/share/games/vesper-dome/Serpens-Cauda
  /usr/share/man/man6/vdome.6.gz /usr/share/man/man6/vdomecfg.6.gz
  /usr/share/man/man6/vesper-dome.6.gz
  "/usr/share/applications/$id.desktop" "/usr/share/metainfo/$id.metainfo.xml"
  "/usr/share/icons/hicolor/scalable/apps/$id.svg"
  /usr/share/doc/vesper-dome/copyright /usr/share/doc/vesper-dome/changelog.gz
  /usr/share/doc/vesper-dome/NOTICE /usr/share/doc/vesper-dome/README.md.gz
)
# The icon at every size a desktop asks for.
for size in 16 22 24 32 48 64 128 256 512; do
  expected+=("/usr/share/icons/hicolor/${size}x$size/apps/$id.png")
done
for path in "${expected[@]}"; do
  if ! grep -qxF "$path" <<<"$contents"; then
    echo "check-deb: $path is missing from $deb" >&2
    status=1
  fi
done
# The launcher is the one program on the PATH.
on_path=$(grep -E '^/usr/(games|bin|sbin)/.' <<<"$contents" | grep -vxF /usr/games/vesper-dome || true)
if [ -n "$on_path" ]; then
  echo "check-deb: more than the launcher on the PATH: $on_path" >&2
  status=1
fi
# One outline file per constellation (89 with Serpens in two parts).
outlines=$(grep -c '^/usr/share/games/vesper-dome/[A-Z]' <<<"$contents" || true)
if [ "$outlines" -ne 89 ]; then
  echo "check-deb: $outlines constellation outline files instead of 89" >&2
  status=1
fi
# Nothing of the build or test tools.
if grep -E 'vdome-headless|vdome-testcard|vdome-scene|vdome-ephem|README$' <<<"$contents"; then
  echo "check-deb: build or test files in the package" >&2
  status=1
fi
depends=$(dpkg-deb --field "$deb" Depends)
# tzdata: the table of zones whose cities the setup offers a latitude from.
for library in libsdl2-2.0-0 libpng16-16 libgif7 libx11-6 tzdata; do
  grep -q "$library" <<<"$depends" || { echo "check-deb: Depends lacks $library: $depends" >&2; status=1; }
done

lintian --fail-on error,warning --info "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || { echo "check-deb: lintian failed" >&2; status=1; }

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb --extract "$deb" "$tree"
# The validator's hints (more than one main category, say) count too.
validation=$(desktop-file-validate "$tree/usr/share/applications/$id.desktop" 2>&1) || status=1
[ -z "$validation" ] || { echo "$validation" >&2; status=1; }
appstreamcli validate --no-net "$tree/usr/share/metainfo/$id.metainfo.xml" >/dev/null || {
  appstreamcli validate --no-net "$tree/usr/share/metainfo/$id.metainfo.xml"
  status=1
}
for page in "$tree"/usr/share/man/man6/*.6.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "check-deb: ${page##*/}: $warnings" >&2; status=1; }
done
[ $status -eq 0 ] && echo "check-deb: $deb is complete and clean"
exit $status
