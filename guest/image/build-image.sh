#!/usr/bin/env bash
# Builds the guest's root image, kernel and initrd once and caches them outside
# the checkout, keyed by a hash of what builds them (this script, the guest's
# PID 1 and the package list), so a fresh clone on the same machine reuses them.
#
#   guest/image/build-image.sh        prints the folder holding root.img,
#                                     vmlinuz and initrd.img (building it if needed)
#
# The image: Debian 12 (minbase) with the kernel, kmod, udev, Wine 8 (32-bit),
# SDL2 and libudev for i386, and a prepared 32-bit Wine prefix in /root/.wine
# whose graphics driver is "null" (a real foreground window without a display).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

suite=bookworm
packages=(linux-image-amd64 initramfs-tools kmod udev procps)
i386_packages=(wine wine32:i386 libsdl2-2.0-0:i386 libudev1:i386)

cache_root=${HAPTIWING_GUEST_CACHE:-${XDG_CACHE_HOME:-/var/cache}/haptiwing}
key=$( (cat "$here/build-image.sh" "$here/init"; echo "${packages[*]} ${i386_packages[*]}") |
    sha256sum | cut -c1-16)
target="$cache_root/guest-$key"

if [ -f "$target/ready" ]; then
    touch -c "$target/ready" 2>/dev/null || true  # in use: not pruned
    echo "$target"
    exit 0
fi

# The Debian mirror this machine already uses for its own packages.
debian_mirror() {
    local uri
    uri=$(grep -hE '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        grep -v -e security -e updates | awk '{print $2}' | grep -m1 debian || true)
    if [ -z "$uri" ]; then
        uri=$(awk '/^URIs:/ {u=$2} /^Suites:/ && $0 !~ /security/ && u ~ /debian/ {print u; exit}' \
            /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
    fi
    [ -n "$uri" ] || { echo "build-image: no Debian mirror in this machine's apt sources" >&2; exit 1; }
    echo "$uri"
}

mkdir -p "$cache_root"
exec 9>"$cache_root/build.lock"
flock 9
if [ -f "$target/ready" ]; then
    echo "$target"
    exit 0
fi

started=$(date +%s)
work="$cache_root/building-$key"
if grep -q " $work/" /proc/mounts; then
    echo "build-image: $work still has mounts from an earlier build" >&2
    exit 1
fi
rm -rf "$work"
mkdir -p "$work"
root="$work/root"

mounted=()
cleanup() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -l "${mounted[$i]}" 2>/dev/null || true
    done
}
trap cleanup EXIT
bind() {
    mount "$@"
    mounted+=("${!#}")
}

mirror=$(debian_mirror)
echo "build-image: debootstrap $suite from the machine's mirror" >&2
debootstrap --variant=minbase --arch=amd64 "$suite" "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -20 "$work/debootstrap.log" >&2; exit 1; }

bind -t proc proc "$root/proc"
bind -t sysfs sysfs "$root/sys"
bind --bind /dev "$root/dev"
bind --bind /dev/pts "$root/dev/pts"

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    DEBIAN_FRONTEND=noninteractive "$@"; }

echo "build-image: packages" >&2
in_root dpkg --add-architecture i386
in_root apt-get update >"$work/apt.log" 2>&1
in_root apt-get install -y --no-install-recommends "${packages[@]}" "${i386_packages[@]}" \
    >>"$work/apt.log" 2>&1 || { tail -20 "$work/apt.log" >&2; exit 1; }
in_root apt-get clean

echo "build-image: Wine prefix" >&2
wine_env=(WINEPREFIX=/root/.wine WINEARCH=win32 WINEDEBUG=-all)
in_root env "${wine_env[@]}" wineboot -i >"$work/wine.log" 2>&1
in_root env "${wine_env[@]}" wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f \
    >>"$work/wine.log" 2>&1
# The input bus's options, so that the guest only flips values in system.reg.
in_root env "${wine_env[@]}" wine reg add 'HKLM\System\CurrentControlSet\Services\WineBus' \
    /v 'Enable SDL' /t REG_DWORD /d 1 /f >>"$work/wine.log" 2>&1
in_root env "${wine_env[@]}" wine reg add 'HKLM\System\CurrentControlSet\Services\WineBus' \
    /v DisableInput /t REG_DWORD /d 0 /f >>"$work/wine.log" 2>&1
in_root env "${wine_env[@]}" wineserver -w

install -m 755 "$here/init" "$root/sbin/haptiwing-init"
cp -L "$root/vmlinuz" "$work/vmlinuz"
cp -L "$root/initrd.img" "$work/initrd.img"
cleanup
mounted=()

echo "build-image: root.img" >&2
truncate -s 4G "$work/root.img"
mke2fs -q -F -t ext4 -L haptiwing -d "$root" "$work/root.img"
# Never delete through a mount that is still there (the host's /dev).
if grep -q " $root/" /proc/mounts; then
    echo "build-image: $root still has mounts; left in place" >&2
    exit 1
fi
rm -rf "$root"

rm -rf "$target"
mv "$work" "$target"
echo "built in $(($(date +%s) - started)) s" >"$target/ready"
# Images of other keys unused for a day are an earlier version's: 2 GB each.
for other in "$cache_root"/guest-*; do
    if [ "$other" != "$target" ] && [ -n "$(find "$other/ready" -mtime +0 2>/dev/null)" ]; then
        rm -rf "$other"
    fi
done
echo "build-image: ready in $(($(date +%s) - started)) s: $target" >&2
echo "$target"
