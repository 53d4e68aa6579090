# SPDX-License-Identifier: GPL-3.0-or-later
# What every end-to-end script shares, whatever its display server: a scratch
# folder and background processes that go when the script ends, failing with
# a reason, and waiting with a deadline. Source it.

work=$(mktemp -d)
chmod 700 "$work"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# A script may define on_failure to add what helps to read the failure.
fail() {
    echo "FAILED: $*"
    if declare -F on_failure >/dev/null; then on_failure; fi
    exit 1
}

# Runs the command after the first two arguments every 0.1 s until it
# succeeds; after $1 seconds the test fails, saying that $2 did not happen.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((${EPOCHREALTIME/./} + seconds * 1000000))
    until "$@"; do
        ((${EPOCHREALTIME/./} < deadline)) || fail "$what, within ${seconds}s"
        sleep 0.1
    done
}
