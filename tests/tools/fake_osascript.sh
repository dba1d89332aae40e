#!/bin/sh
# Stands in for the system script tool: writes each argument it got on its own line, NUL-free,
# to $FAKE_OSASCRIPT_ARGV (arguments are separated by a line holding only "\036"), prints
# $FAKE_OSASCRIPT_STDERR on standard error and exits with $FAKE_OSASCRIPT_STATUS (default 0).
: > "$FAKE_OSASCRIPT_ARGV"
for arg in "$@"; do
    printf '%s\n\036\n' "$arg" >> "$FAKE_OSASCRIPT_ARGV"
done
printf 'ignored standard output\n'
if [ -n "$FAKE_OSASCRIPT_STDERR" ]; then
    printf '%s' "$FAKE_OSASCRIPT_STDERR" >&2
fi
exit "${FAKE_OSASCRIPT_STATUS:-0}"
