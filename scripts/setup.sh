#!/usr/bin/env bash
# Installs what the two builds need on a Debian 12 machine, skipping what is
# already there: the native toolchain and test libraries, the MinGW-w64 i686
# cross compiler, Wine (32-bit) to run the Windows build, clang 14 with its
# sanitizer and libFuzzer runtimes for the fuzz preset, clang-format 14 for the
# format check (scripts/check_format.sh), Chromium with its driver and
# Selenium to render and drive the replay report headless, zip and unzip for
# the release bundle's archive, procps (the tests look for processes left
# behind with ps), and npm with the charting library the report
# embeds (tools/haptiwing-sim/web, from its package-lock.json).
#
#   scripts/setup.sh          the builds' packages
#   scripts/setup.sh guest    what the guest suite needs besides (QEMU, debootstrap)
set -euo pipefail

build_packages=(
    cmake
    g++
    make
    googletest
    libgtest-dev
    libgmock-dev
    libbenchmark-dev
    libcli11-dev
    g++-mingw-w64-i686
    wine
    wine32:i386
    clang-14
    libclang-rt-14-dev
    clang-format-14
    python3
    chromium
    chromium-driver
    python3-selenium
    fonts-dejavu-core
    zip
    unzip
    procps
)
guest_packages=(
    qemu-system-x86
    debootstrap
    e2fsprogs
)
case ${1:-} in
guest) packages=("${guest_packages[@]}") ;;
"") packages=("${build_packages[@]}") ;;
*)
    echo "usage: scripts/setup.sh [guest]" >&2
    exit 2
    ;;
esac

run_as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# The report's charting library, from the npm registry into the project's
# own folder, at the versions its lock file names.
install_chart_library() {
    local web
    web="$(dirname "$0")/../tools/haptiwing-sim/web"
    if [ -f "$web/node_modules/uplot/package.json" ] &&
        [ "$web/node_modules/.package-lock.json" -nt "$web/package-lock.json" ]; then
        return
    fi
    echo "setup: installing the report's charting library (npm ci in tools/haptiwing-sim/web)"
    (cd "$web" && npm ci --no-audit --no-fund)
}

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

# npm comes with some Node.js packages (not Debian's): only its command counts.
if [ -z "${1:-}" ] && ! command -v npm >/dev/null; then
    missing+=(npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: every package is installed"
else
    echo "setup: installing ${missing[*]}"
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        run_as_root dpkg --add-architecture i386
    fi
    run_as_root apt-get update
    run_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
if [ -z "${1:-}" ]; then
    install_chart_library
fi
