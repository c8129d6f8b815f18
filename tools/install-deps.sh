#!/bin/sh
# Installs the Debian packages that are missing, where this user may:
#   sh tools/install-deps.sh              what building and running need
#   sh tools/install-deps.sh test         and the tools the tests use
#   sh tools/install-deps.sh fuzz         and clang with its fuzzer runtime
#   sh tools/install-deps.sh deb          and what makes the Debian package
#   sh tools/install-deps.sh bench        and what the benchmarks compare with
# Several groups may be named at once (CI: test fuzz).
set -e
PKGS="g++ cmake libncurses-dev"
# Installed without their recommendations.
LEAN_PKGS=""
# debian/control's Build-Depends, and lintian to check the package.
DEB_PKGS="debhelper ninja-build lintian"
for group in "$@"; do
  case $group in
    # make itself, for CI on a bare machine; groff and mandoc check the
    # manual pages, tmux runs the programs in a terminal, the CSV and JSON
    # parsers read the command-line mode's output back, the Debian package
    # is built and checked where its tools are; the printer tests start a
    # print spooler of their own (not its service manager or network
    # discovery); Xvfb (with xauth for its cookie), xterm, xdotool,
    # ImageMagick's import and the DejaVu fonts run the calculator in a real
    # xterm and read its screen back.
    test)
      PKGS="$PKGS make ninja-build libgtest-dev libgmock-dev libbenchmark-dev locales tmux groff-base mandoc"
      PKGS="$PKGS libcsv-dev nlohmann-json3-dev $DEB_PKGS"
      PKGS="$PKGS xvfb xauth xterm xdotool imagemagick fonts-dejavu-core"
      LEAN_PKGS="$LEAN_PKGS cups cups-client" ;;
    fuzz) PKGS="$PKGS clang libclang-rt-dev" ;;
    deb) PKGS="$PKGS $DEB_PKGS" ;;
    bench) PKGS="$PKGS lhasa valgrind gzip less" ;;
    *)
      echo "install-deps.sh: no group '$group' (test, fuzz, deb, bench)" >&2
      exit 2 ;;
  esac
done

missing() {
  for p in "$@"; do
    dpkg -s "$p" >/dev/null 2>&1 || printf ' %s' "$p"
  done
}
missing_pkgs=$(missing $PKGS)
missing_lean=$(missing $LEAN_PKGS)
all="$missing_pkgs$missing_lean"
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
[ -z "$missing_pkgs" ] || DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q $missing_pkgs
[ -z "$missing_lean" ] ||
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing_lean
