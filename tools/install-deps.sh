#!/bin/sh
# Installs the Debian packages the build needs, where they are missing and
# this user may install them: clang and its fuzzer runtime for make fuzz.
# With "bench", also the tools the benchmarks compare with and count by.
set -e
PKGS="g++ cmake ninja-build make libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev locales tmux clang libclang-rt-dev"
[ "${1:-}" = bench ] && PKGS="$PKGS lhasa valgrind gzip"
missing=""
# groff checks the manual pages and tmux runs the programs in a terminal, in tests.
for p in $PKGS groff-base tmux; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if ! command -v apt-get >/dev/null 2>&1; then
  echo "Please install:$missing" >&2
  exit 1
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO=sudo; else
    echo "Please install (as root):$missing" >&2
    exit 1
  fi
fi
echo "Installing:$missing"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q $missing
