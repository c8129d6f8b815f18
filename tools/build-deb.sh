#!/bin/sh
# Builds the Debian package of the source tree SRC into the directory OUT:
#   sh tools/build-deb.sh SRC OUT VERSION
# The tree is copied to OUT/deb/amorta-VERSION, so the build leaves nothing
# in SRC, and built there by dpkg-buildpackage: binaries only, unsigned, the
# tests neither built nor run. OUT then holds amorta_VERSION_ARCH.deb, and
# OUT/deb the build's .buildinfo and .changes. JOBS sets the parallel jobs.
set -eu
[ $# -eq 3 ] || { echo "usage: sh tools/build-deb.sh SRC OUT VERSION" >&2; exit 2; }
src=$1 out=$2 version=$3

for tool in dpkg-buildpackage dpkg-parsechangelog dh; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "build-deb: $tool is missing (sh tools/install-deps.sh installs it)" >&2
    exit 1
  fi
done
logged=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
if [ "$logged" != "$version" ]; then
  echo "build-deb: debian/changelog is at $logged, the project at $version: add a changelog entry for $version" >&2
  exit 1
fi

mkdir -p "$out"
src=$(cd "$src" && pwd)
out=$(cd "$out" && pwd)
work=$out/deb
tree=$work/amorta-$version
rm -rf "$work"
mkdir -p "$tree"

# Everything but version control and build directories, OUT among them when
# it lies inside SRC.
set -- --exclude=./.git --exclude='./build*' --exclude='./obj-*'
case $out in "$src"/*) set -- "$@" --exclude="./${out#"$src"/}" ;; esac
tar -C "$src" --anchored "$@" -cf - . | tar -C "$tree" -xf -

deb=amorta_${version}_$(dpkg --print-architecture).deb
(
  cd "$tree"
  DEB_BUILD_OPTIONS="nocheck noddebs parallel=${JOBS:-4}${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" \
    dpkg-buildpackage --build=binary --no-sign
)
mv "$work/$deb" "$out/$deb"
rm -rf "$tree"
echo "build-deb: $out/$deb"
