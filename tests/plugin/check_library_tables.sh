#!/usr/bin/env bash
# Checks what the built plug-in shows a loader: exactly the five exports, and
# (for the Windows DLL) imports from no module but KERNEL32, USER32, msvcrt and
# DINPUT8, so that it loads on its own beside the simulator.
set -u
kind=$1
library=$2
expected_exports="DLLGetReferenceNumber DLLGetSDKVersion DLLInit DLLInitPrivate DLLKill"
status=0

if [ "$kind" = windows ]; then
    dump=$(i686-w64-mingw32-objdump -p "$library") || exit 1
    exports=$(printf '%s\n' "$dump" |
        awk '/\[Ordinal\/Name Pointer\] Table/ {on=1; next} on && /^[[:space:]]*\[ *[0-9]+\]/ {print $NF; next} on && NF==0 {on=0}' |
        sort | tr '\n' ' ' | sed 's/ $//')
    imports=$(printf '%s\n' "$dump" | awk '/DLL Name:/ {print toupper($3)}' | sort -u)
    for module in $imports; do
        case "$module" in
        KERNEL32.DLL | USER32.DLL | MSVCRT.DLL | DINPUT8.DLL) ;;
        *) echo "unexpected import: $module"; status=1 ;;
        esac
    done
    echo "imports: $(echo $imports)"
    # Every export must lead into the code: a link that lost a function (as
    # link-time optimisation does when nothing keeps the exports) leaves the
    # names in place over addresses that point nowhere.
    base=$(printf '%s\n' "$dump" | awk '$1 == "ImageBase" { print $2 }')
    read -r text_size text_vma < <(i686-w64-mingw32-objdump -h "$library" |
        awk '$2 == ".text" { print $3, $4 }')
    text_start=$((16#$text_vma - 16#$base))
    text_end=$((text_start + 16#$text_size))
    for rva in $(printf '%s\n' "$dump" |
        awk '/^Export Address Table --/ {on=1; next} on && /Export RVA/ {print $(NF-2)} on && NF==0 {on=0}'); do
        if [ $((16#$rva)) -lt $text_start ] || [ $((16#$rva)) -ge $text_end ]; then
            echo "export address outside the code: 0x$rva"
            status=1
        fi
    done
else
    exports=$(nm -D --defined-only "$library" | awk '$2 == "T" {print $3}' | sort | tr '\n' ' ' | sed 's/ $//')
fi

echo "exports: $exports"
if [ "$exports" != "$expected_exports" ]; then
    echo "expected exports: $expected_exports"
    status=1
fi
exit $status
