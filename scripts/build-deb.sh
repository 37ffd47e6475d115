#!/usr/bin/env bash
# Builds the Debian binary package vesper-dome_VERSION_ARCH.deb.
#
#   scripts/build-deb.sh [OUTDIR]      (default: the folder dist/)
#
# The programs are built in build-deb/ with Debian's hardening flags for
# the prefix /usr, installed into a staging tree with `cmake --install`,
# stripped; man pages, README.md and the changelog are compressed as
# Debian policy wants; the dependencies on the runtime libraries come from
# dpkg-shlibdeps. Prints the path of the package.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$(realpath -m "${1:-dist}")
build=$root/build-deb
umask 022

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS
cmake --preset deb >/dev/null
cmake --build --preset deb -j "$(nproc)" --target vdome vdomecfg icons >/dev/null
# shellcheck source=/dev/null
. "$build/packaging/package.env"

# The version is the project's (the root CMakeLists.txt); the changelog, the
# metainfo and the man pages repeat it and must agree.
changelog_version=$(sed -n '1s/^vesper-dome (\([^)]*\)).*/\1/p' packaging/debian/changelog)
if [ "$changelog_version" != "$VDOME_VERSION" ] ||
  ! grep -q "<release version=\"$VDOME_VERSION\"" packaging/*.metainfo.xml ||
  [ "$(grep -lc "^\.TH .* \"Vesper Dome $VDOME_VERSION\"" man/*.6 | wc -l)" -ne 3 ]; then
  echo "build-deb: changelog, metainfo and man pages must all give version $VDOME_VERSION" >&2
  exit 1
fi

# The staging tree sits where dpkg-shlibdeps looks for a package's files:
# debian/PACKAGE beside the control file of the source package.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/debian/vesper-dome
mkdir -p "$stage"
printf 'Source: vesper-dome\n\nPackage: vesper-dome\nArchitecture: any\n' >"$work/debian/control"
DESTDIR=$stage cmake --install "$build" >/dev/null

programs=usr/$VDOME_INSTALL_PROGRAMDIR
for program in vdome vdomecfg; do
  strip --remove-section=.comment --remove-section=.note "$stage/$programs/$program"
done
gzip -9n "$stage"/usr/share/man/man6/*.6
doc=$stage/usr/share/doc/vesper-dome
gzip -9n "$doc/README.md"
gzip -9nc packaging/debian/changelog >"$doc/changelog.gz"

arch=$(dpkg --print-architecture)
mkdir -p "$stage/DEBIAN"
depends=$(cd "$work" && dpkg-shlibdeps -O \
  "debian/vesper-dome/$programs/vdome" "debian/vesper-dome/$programs/vdomecfg" |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "build-deb: no library dependencies found" >&2; exit 1; }

size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)
sed -e "s/@VERSION@/$VDOME_VERSION/" -e "s/@ARCH@/$arch/" -e "s/@SIZE@/$size/" \
  -e "s/@DEPENDS@/$depends/" packaging/debian/control.in >"$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
find "$stage" -type d -exec chmod 0755 {} +
find "$stage/usr" -type f -exec chmod 0644 {} +
chmod 0755 "$stage/usr/$VDOME_INSTALL_GAMESDIR"/* "$stage/$programs"/*
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

mkdir -p "$out"
deb=$out/vesper-dome_${VDOME_VERSION}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "$deb"
