#!/bin/sh
# Installs the Debian packages that are missing, where this user may:
#   sh tools/install-deps.sh              what building and running need
#   sh tools/install-deps.sh test         and the tools the tests use
#   sh tools/install-deps.sh fuzz         and clang with its fuzzer runtime
#   sh tools/install-deps.sh deb          and what makes the Debian package
#   sh tools/install-deps.sh bench        and what the benchmarks need and
#                                         compare with
# Several groups may be named at once (CI: test fuzz).
#
# A package counts as installed only when dpkg has it "install ok
# installed": one removed with its configuration left is missing. The print
# spooler's packages start and enable its system service when installed;
# the tests run a scheduler of their own, so the service is kept from
# starting while they install (a policy-rc.d that refuses, at POLICY_RC_D,
# /usr/sbin/policy-rc.d unless set), and its units that were not enabled
# before are disabled again afterwards.
set -e
PKGS="g++ cmake pkgconf libncurses-dev libxlsxwriter-dev"
# Installed without their recommendations.
LEAN_PKGS=""
# debian/control's Build-Depends, and lintian to check the package.
DEB_PKGS="debhelper ninja-build lintian"
# The package holding the print service, and the service's units.
SERVICE_PKG=cups-daemon
SERVICE_UNITS="cups.service cups.socket cups.path"
for group in "$@"; do
  case $group in
    # make itself, for CI on a bare machine; groff and mandoc check the
    # manual pages, tmux runs the programs in a terminal, the CSV and JSON
    # parsers read the command-line mode's output back, the Debian package
    # is built and checked where its tools are; the printer tests start a
    # print scheduler of their own, which needs only the scheduler, its
    # commands and its pass-through filter (not the print service, its
    # drivers or network discovery); Xvfb (with xauth for its cookie),
    # xterm, xdotool, ImageMagick's import and the DejaVu fonts run the
    # calculator in a real xterm and read its screen back. The programs that
    # read the exports back: the browsers render the pages and pictures,
    # xmllint checks the XML, Gnumeric's ssconvert recalculates workbooks,
    # ledger, hledger and bean-check take the journals; the browsers and
    # Gnumeric without their recommendations (no desktop to go with them).
    test)
      PKGS="$PKGS make ninja-build libgtest-dev libgmock-dev libbenchmark-dev locales tmux groff-base mandoc"
      PKGS="$PKGS libcsv-dev nlohmann-json3-dev $DEB_PKGS"
      PKGS="$PKGS xvfb xauth xterm xdotool imagemagick fonts-dejavu-core"
      PKGS="$PKGS libxml2-utils ledger hledger beancount zip unzip"
      LEAN_PKGS="$LEAN_PKGS $SERVICE_PKG cups-client cups-core-drivers chromium firefox-esr gnumeric" ;;
    fuzz) PKGS="$PKGS clang libclang-rt-dev" ;;
    deb) PKGS="$PKGS $DEB_PKGS" ;;
    # Google Benchmark; valgrind's callgrind counts instructions; lhasa, gzip,
    # less, mawk and top (procps) are what the figures are set beside;
    # base-files has the licence texts the help file benchmarks take as prose.
    bench) PKGS="$PKGS make libbenchmark-dev valgrind lhasa gzip less mawk procps base-files" ;;
    *)
      echo "install-deps.sh: no group '$group' (test, fuzz, deb, bench)" >&2
      exit 2 ;;
  esac
done

installed() {
  [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = "install ok installed" ]
}
missing() {
  for p in "$@"; do
    installed "$p" || printf ' %s' "$p"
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

# The print service, when this install brings it: which of its units were
# enabled before, and a policy-rc.d that refuses to start services while
# the packages install (unless the system has one of its own).
policy=${POLICY_RC_D:-/usr/sbin/policy-rc.d}
policy_ours=""
service_enabled=""
init_script_before=""
[ ! -e /etc/init.d/cups ] || init_script_before=yes
case " $all " in
  *" $SERVICE_PKG "*)
    if command -v systemctl >/dev/null 2>&1; then
      for unit in $SERVICE_UNITS; do
        if systemctl is-enabled --quiet "$unit" 2>/dev/null; then service_enabled="$service_enabled $unit"; fi
      done
    fi
    if [ ! -e "$policy" ]; then
      policy_ours=$policy
      trap '$SUDO rm -f "$policy_ours"' EXIT
      printf '#!/bin/sh\n# install-deps.sh: no service starts while the packages install.\nexit 101\n' |
        $SUDO tee "$policy" >/dev/null
      $SUDO chmod 755 "$policy"
    fi ;;
esac

echo "Installing:$all"
$SUDO apt-get update -q
[ -z "$missing_pkgs" ] || DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q $missing_pkgs
[ -z "$missing_lean" ] ||
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing_lean

# The service's units this install enabled are disabled again, and stopped
# should one have started all the same; without systemd, the init script's
# links when the script is new.
case " $all " in
  *" $SERVICE_PKG "*)
    if command -v systemctl >/dev/null 2>&1; then
      for unit in $SERVICE_UNITS; do
        case " $service_enabled " in *" $unit "*) ;; *)
          $SUDO systemctl disable --quiet "$unit" 2>/dev/null || true
          if [ -d /run/systemd/system ]; then $SUDO systemctl stop "$unit" 2>/dev/null || true; fi ;;
        esac
      done
    elif [ -z "$init_script_before" ] && command -v update-rc.d >/dev/null 2>&1; then
      $SUDO update-rc.d cups disable >/dev/null 2>&1 || true
    fi ;;
esac
