#!/usr/bin/env bash
# The end-to-end accessibility test: the program on a virtual X display of its own, with a private
# session bus and its own accessibility bus and registry, driven through AT-SPI alone by
# test_atspi_end_to_end.py. Every process it starts is ended when it exits, however it exits.
#
# Usage: run_atspi_end_to_end.sh PROGRAM
set -euo pipefail

program=$(realpath "$1")
script="$(cd "$(dirname "$0")" && pwd)/test_atspi_end_to_end.py"
# Debian's own Python: pyatspi is a Debian package, not a PyPI one.
python=/usr/bin/python3
bus_launcher=/usr/libexec/at-spi-bus-launcher
registry=/usr/libexec/at-spi2-registryd
readonly startup_seconds=30
# A connection to the X display is now and then refused on some machines (about one in a few
# hundred here, on a display that is up and idle). A helper or the program that could not
# connect ends at once; it is started again, up to this many times in all, before the test fails.
readonly starts=5

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in Xvfb dbus-daemon dbus-send; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh installs it)"
done
for tool in "$program" "$python" "$bus_launcher" "$registry"; do
    [ -x "$tool" ] || fail "$tool is missing (scripts/deps.sh installs it)"
done
"$python" -c 'import pyatspi' 2>/dev/null || fail "$python cannot import pyatspi (python3-pyatspi)"

work=$(mktemp -d "${TMPDIR:-/tmp}/vontrel-atspi.XXXXXX")
pids=()          # every process started here, in the order started
program_pid=""

stop() {
    local pid
    for pid in "$@"; do kill -TERM "$pid" 2>/dev/null || true; done
    for _ in $(seq 50); do
        local alive=0
        for pid in "$@"; do kill -0 "$pid" 2>/dev/null && alive=1; done
        [ "$alive" -eq 0 ] && return 0
        sleep 0.1
    done
    for pid in "$@"; do kill -KILL "$pid" 2>/dev/null || true; done
}

cleanup() {
    local status=$?
    trap - EXIT INT TERM
    # Last started, first ended: the program, the registry, the bus launcher (it ends the
    # accessibility bus it started), the session bus, the display.
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do stop "${pids[i]}"; done
    if [ "$status" -ne 0 ]; then
        for log in program registry bus-launcher session-bus xvfb; do
            if [ -s "$work/$log.log" ]; then
                echo "---- $log output ----" >&2
                tail -n 80 "$work/$log.log" >&2
            fi
        done
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Waits until the command succeeds, or fails the test with the message.
wait_until() {
    local what=$1
    shift
    local deadline=$((SECONDS + startup_seconds))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$what within ${startup_seconds} s"
        sleep 0.1
    done
}
file_has_line() { grep -q . "$1"; }

# Nothing from the user's own session: special folders, buses and display are the test's own.
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
export XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY NO_AT_BRIDGE
unset XDG_SESSION_TYPE XDG_CURRENT_DESKTOP QT_ACCESSIBILITY

# The display: Xvfb picks a free number and writes it once it accepts connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
wait_until "Xvfb did not start" file_has_line "$work/display"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

# The session bus, which the accessibility bus launcher registers on.
dbus-daemon --session --nofork --nopidfile --print-address=3 \
    3>"$work/session-address" >"$work/session-bus.log" 2>&1 &
pids+=($!)
wait_until "the session bus did not start" file_has_line "$work/session-address"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/session-address")
export DBUS_SESSION_BUS_ADDRESS

name_has_owner() {
    [ "$(dbus-send "$1" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$2" | tr -d ' ')" = "booleantrue" ]
}

# The accessibility bus and its registry, started here rather than by bus activation.
"$bus_launcher" --launch-immediately >"$work/bus-launcher.log" 2>&1 &
pids+=($!)
wait_until "the accessibility bus launcher did not register" name_has_owner --session org.a11y.Bus
a11y_address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress | tr -d ' ')
[ -n "$a11y_address" ] || fail "the accessibility bus has no address"
# The registry takes its name, then opens the display, and ends when it cannot: it is then
# started again. 0: up; 1: not yet; 2: ended, or ending.
registry_up() {
    local pid=$1
    if name_has_owner "--bus=$a11y_address" org.a11y.atspi.Registry; then
        sleep 0.5
        kill -0 "$pid" 2>/dev/null && ! grep -q 'Cannot open default display' "$work/registry.log" &&
            return 0
        stop "$pid"
        return 2
    fi
    kill -0 "$pid" 2>/dev/null || return 2
    return 1
}
for ((start = 1; ; start++)); do
    "$registry" >"$work/registry.log" 2>&1 &
    pids+=($!)
    deadline=$((SECONDS + startup_seconds))
    status=1
    while [ "$status" -eq 1 ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the AT-SPI registry did not start within ${startup_seconds} s"
        sleep 0.1
        status=0
        registry_up "${pids[-1]}" || status=$?
    done
    [ "$status" -eq 0 ] && break
    [ "$start" -lt "$starts" ] || fail "the AT-SPI registry ended at each of $starts starts"
    echo "the AT-SPI registry ended before it was up at start $start; starting it again" >&2
done

# The catalogue the program finds, then the program itself on the real X11 platform with its
# accessibility bridge on, as a screen reader would turn it on.
"$python" "$script" prepare
for ((start = 1; ; start++)); do
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$work/program.log" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
    drive_status=0
    "$python" "$script" drive "$program_pid" || drive_status=$?
    [ "$drive_status" -eq 0 ] && break
    # Only a program that never reached its display is started again: it has read nothing and
    # written nothing. Any other failure is the test's.
    kill -0 "$program_pid" 2>/dev/null && exit "$drive_status"
    if [ "$start" -lt "$starts" ] && grep -q 'could not connect to display' "$work/program.log"; then
        echo "the program could not connect to the display at start $start; starting it again" >&2
        continue
    fi
    exit "$drive_status"
done

# The last step closed the main window: the program ends by itself, cleanly.
deadline=$((SECONDS + startup_seconds))
while kill -0 "$program_pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the program did not end after its main window closed"
    sleep 0.1
done
program_status=0
wait "$program_pid" || program_status=$?
[ "$program_status" -eq 0 ] || fail "the program ended with status $program_status"
if grep -qE 'ERROR: AddressSanitizer|runtime error:|LeakSanitizer' "$work/program.log"; then
    fail "the sanitizers reported an error in the program"
fi
echo "PASS: selected, added, read back and deleted through AT-SPI; data file as expected"
