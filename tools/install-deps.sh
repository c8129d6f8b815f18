#!/bin/sh
# Installs the Debian packages the build needs, where they are missing and
# this user may install them: clang and its fuzzer runtime for make fuzz.
# With "bench", also the tools the benchmarks compare with and count by.
set -e
# groff and mandoc check the manual pages and tmux runs the programs in a
# terminal, in tests; debhelper builds the Debian package (make deb) and
# lintian checks it; the CSV and JSON parsers read the command-line mode's
# output back.
PKGS="g++ cmake ninja-build make libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev locales tmux groff-base mandoc clang libclang-rt-dev debhelper lintian libcsv-dev nlohmann-json3-dev"
[ "${1:-}" = bench ] && PKGS="$PKGS lhasa valgrind gzip less"
# The print spooler the printer tests start a daemon of their own from; its
# recommendations (a service manager, network discovery) are not wanted.
SPOOLER_PKGS="cups cups-client"
missing=""
for p in $PKGS; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
missing_spooler=""
for p in $SPOOLER_PKGS; do
  dpkg -s "$p" >/dev/null 2>&1 || missing_spooler="$missing_spooler $p"
done
all="$missing$missing_spooler"
[ -z "$all" ] && exit 0
if ! command -v apt-get >/dev/null 2>&1; then
  echo "Please install:$all" >&2
  exit 1
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO=sudo; else
    echo "Please install (as root):$all" >&2
    exit 1
  fi
fi
echo "Installing:$all"
$SUDO apt-get update -q
[ -z "$missing" ] || DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q $missing
[ -z "$missing_spooler" ] ||
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing_spooler
