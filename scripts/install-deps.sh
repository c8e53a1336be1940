#!/usr/bin/env bash
# Installs the Debian packages named in the given lists that are not installed yet.
# Usage: scripts/install-deps.sh scripts/packages-build.txt [more lists...]
#
# Where another apt or dpkg is at work (a machine that has just booted runs its unattended
# upgrades), it waits for it to finish, for up to ten minutes, and says so once.
set -euo pipefail

readonly lock_wait_s=600

say() {
    echo "install-deps.sh: $*" >&2
}

wanted=()
for list in "$@"; do
    while read -r package _; do
        [[ -z "$package" || "$package" == \#* ]] && continue
        wanted+=("$package")
    done <"$list"
done

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

# Whether a process holds one of the locks that apt and dpkg take: they are POSIX locks, which
# /proc/locks lists by device and inode.
apt_is_busy() {
    local lock inode
    for lock in /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock \
        /var/cache/apt/archives/lock; do
        [[ -e $lock ]] || continue
        inode=$(stat -c %i "$lock")
        grep -q ":$inode " /proc/locks && return 0
    done
    return 1
}

wait_for_apt() {
    local deadline=$((SECONDS + lock_wait_s)) said=0
    while apt_is_busy; do
        if ((SECONDS >= deadline)); then
            say "another apt or dpkg is still at work after ten minutes; try again when it is done"
            exit 1
        fi
        if ((!said)); then
            say "another apt or dpkg is at work; waiting for it to finish (up to ten minutes)"
            said=1
        fi
        sleep 2
    done
}

say "installing ${#missing[@]} Debian packages, which takes a few minutes the first time:" \
    "${missing[*]}"
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
# apt's own wait covers a lock taken between the look above and apt's own.
apt_wait=(-o DPkg::Lock::Timeout=60)
wait_for_apt
"${sudo[@]}" apt-get "${apt_wait[@]}" update -qq
wait_for_apt
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${apt_wait[@]}" install -y -qq \
    --no-install-recommends "${missing[@]}" >/dev/null
