#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, in a prefix kept beside the
# program (one per build folder, so that parallel builds never share one).
# The prefix uses the null graphics driver, so that a host can create a real
# window on a machine with no display. Output goes through a temporary file:
# wineserver outlives the program and would otherwise hold the caller's pipe.
set -u
exe=$1
shift
bindir=$(cd "$(dirname "$exe")" && pwd)
export WINEPREFIX=${HAPTIWING_WINEPREFIX:-$(dirname "$bindir")/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# HAPTIWING_DINPUT8=b runs a program against Wine's own DirectInput instead of
# the simulated dinput8.dll beside it.
export WINEDLLOVERRIDES="mscoree,mshtml=;dinput8=${HAPTIWING_DINPUT8:-n,b}"

if [ ! -f "$WINEPREFIX/.haptiwing-ready" ]; then
    lock="$WINEPREFIX.lock"
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/.haptiwing-ready" ]; then
            wineboot -i >/dev/null 2>&1
            wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
            wineserver -w
            touch "$WINEPREFIX/.haptiwing-ready"
        fi
    ) 9>"$lock"
fi

# A persistent wineserver, started with no pipe of ours, keeps start-up cheap.
wineserver -p30 </dev/null >/dev/null 2>&1

out=$(mktemp)
wine "$exe" "$@" >"$out" 2>&1 </dev/null
rc=$?
cat "$out"
rm -f "$out"
exit $rc
