#!/usr/bin/env bash
# scripts/wait-apt.sh waits, saying so, while another program holds a lock of the package
# manager, and goes on at once when nobody does.
#   wait_apt_test.sh CHECKOUT
set -euo pipefail
wait_apt="$1/scripts/wait-apt.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
lock=$scratch/lock-frontend
touch "$lock"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Free: no word, no wait.
said=$("$wait_apt" "$lock" 2>&1)
[ -z "$said" ] || fail "said \"$said\" with the lock free"

# Held: it returns only once the holder has let go, which writes its mark just before.
flock "$lock" sh -c "touch '$scratch/held'; sleep 2; touch '$scratch/done'" &
holder=$!
until [ -e "$scratch/held" ]; do sleep 0.05; done
said=$("$wait_apt" /nonexistent/lock "$lock" 2>&1)
[ -e "$scratch/done" ] || fail "went on while the lock was held"
grep -q "waiting until it is done" <<<"$said" || fail "did not say it waits: \"$said\""
grep -q "free again" <<<"$said" || fail "did not say when it goes on: \"$said\""
wait "$holder"
echo "wait-apt.sh waits for a held lock and says so"
