#!/usr/bin/env bash
# Boots the guest once: the cached image as its root (snapshot=on, so the
# image is never changed), PAYLOAD_DIR as a tar on the second disk, and a third
# disk that the guest fills with a tar of its results, unpacked into OUT_DIR.
#
#   guest/boot.sh IMAGE_DIR PAYLOAD_DIR OUT_DIR [TIME_LIMIT_SECONDS]
#
# KVM first when /dev/kvm can be opened; when the guest does not reach its
# init within HAPTIWING_KVM_PROBE seconds (a paravirtual KVM can be far too
# slow), the boot starts again under TCG. OUT_DIR/serial.log holds the console,
# OUT_DIR/accel the accelerator used. Exit status 124 when the time limit ran out.
set -euo pipefail
image=$1 payload=$2 out=$3 limit=${4:-300}
kvm_probe=${HAPTIWING_KVM_PROBE:-12}

# Four vCPUs at most (HAPTIWING_GUEST_VCPUS when guests boot side by side),
# and no more than the cores this process may use: more emulated CPUs than
# cores only makes them wait for one another.
vcpus=$(nproc)
most=${HAPTIWING_GUEST_VCPUS:-4}
[ "$vcpus" -le "$most" ] || vcpus=$most

mkdir -p "$out"
disks=$(mktemp -d)
qemu_pid=
stop_qemu() {
    if [ -n "$qemu_pid" ] && kill -0 "$qemu_pid" 2>/dev/null; then
        kill "$qemu_pid" 2>/dev/null || true
        wait "$qemu_pid" 2>/dev/null || true
    fi
    qemu_pid=
}
trap 'stop_qemu; rm -rf "$disks"' EXIT

tar -cf "$disks/payload.tar" -C "$payload" .
truncate -s %1M "$disks/payload.tar"
truncate -s 256M "$disks/results.img"

# start_qemu ACCEL SERIAL_LOG: runs QEMU in the background.
start_qemu() {
    local accel=$1 serial=$2 cpu
    if [ "$accel" = kvm ]; then
        cpu=(-accel kvm -cpu host)
    else
        # Without SMAP off, QEMU 7.2's emulation oopses every 32-bit Wine process.
        cpu=(-accel tcg,thread=multi,tb-size=512 -cpu max,-smap)
    fi
    : >"$serial"
    qemu-system-x86_64 "${cpu[@]}" -m 3072 -smp "$vcpus" -nographic -monitor none \
        -serial "file:$serial" -no-reboot -net none \
        -kernel "$image/vmlinuz" -initrd "$image/initrd.img" \
        -append "root=/dev/vda rw console=ttyS0 init=/sbin/haptiwing-init panic=-1 quiet i8042.nokbd=1 i8042.noaux=1 modprobe.blacklist=button,pcspkr" \
        -drive "file=$image/root.img,format=raw,if=virtio,snapshot=on" \
        -drive "file=$disks/payload.tar,format=raw,if=virtio,readonly=on" \
        -drive "file=$disks/results.img,format=raw,if=virtio" \
        </dev/null >"$out/qemu.log" 2>&1 &
    qemu_pid=$!
}

# wait_for SECONDS PATTERN FILE: 0 when PATTERN shows in FILE in time, 1 when
# QEMU ended first, 2 when the time ran out.
wait_for() {
    local deadline=$((SECONDS + $1))
    while [ $SECONDS -lt $deadline ]; do
        if [ -n "$2" ] && grep -q "$2" "$3" 2>/dev/null; then
            return 0
        fi
        kill -0 "$qemu_pid" 2>/dev/null || return 1
        sleep 0.5
    done
    return 2
}

started=$SECONDS
accel=tcg
if [ -r /dev/kvm ] && [ -w /dev/kvm ]; then
    start_qemu kvm "$out/serial.log"
    if wait_for "$kvm_probe" "haptiwing-init: started" "$out/serial.log"; then
        accel=kvm
    else
        echo "guest: KVM did not reach init within $kvm_probe s; booting under TCG" >&2
        stop_qemu
        mv "$out/serial.log" "$out/serial-kvm.log"
    fi
fi
echo "$accel" >"$out/accel"
[ "$accel" = kvm ] || start_qemu tcg "$out/serial.log"

remaining=$((limit - (SECONDS - started)))
set +e
wait_for "$remaining" "" "$out/serial.log"
status=$?
set -e
if [ $status -eq 2 ]; then
    echo "guest: no power-off within the time limit of $limit s ($accel); console: $out/serial.log" >&2
    stop_qemu
    exit 124
fi
wait "$qemu_pid" 2>/dev/null || true
qemu_pid=
echo "guest: powered off after $((SECONDS - started)) s ($accel)" >&2

if ! tar -xf "$disks/results.img" -C "$out" 2>"$out/untar.log"; then
    echo "guest: wrote no results; console: $out/serial.log" >&2
    exit 1
fi
