#!/usr/bin/env bash
# Waits while another program holds the package manager's lock (an update running, a second
# build installing), saying so, so that scripts/deps.sh does not fail at once in apt-get.
#   scripts/wait-apt.sh [LOCK-FILE ...]   (by default the locks of apt and dpkg)
set -euo pipefail

locks=("$@")
[ ${#locks[@]} -gt 0 ] || locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)

# A lock on one of the files, of any kind (dpkg's fcntl locks and flock alike), as the kernel
# lists it in /proc/locks: "N: KIND ADVISORY WRITE PID MAJOR:MINOR:INODE START END".
held() {
  local lock device
  for lock in "${locks[@]}"; do
    [ -e "$lock" ] || continue
    device=$(stat -L -c %d "$lock")
    local id
    id=$(printf '%02x:%02x:%d' $(((device >> 8) & 0xfff)) $(((device & 0xff) | ((device >> 12) & 0xfff00))) \
      "$(stat -L -c %i "$lock")")
    grep -q " $id " /proc/locks && return 0
  done
  return 1
}

said=
while held; do
  if [ -z "$said" ]; then
    echo "Another program is using the package manager; waiting until it is done ..." >&2
    said=1
  fi
  sleep 1
done
[ -z "$said" ] || echo "The package manager is free again." >&2
