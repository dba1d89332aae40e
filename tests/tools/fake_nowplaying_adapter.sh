#!/bin/sh
# Stands for the now-playing adapter in tests. Behaviour by FAKE_ADAPTER_MODE:
#   lines  print the lines of the file $FAKE_ADAPTER_LINES, then wait to be killed
#   boom   write "  boom" to standard error and exit with status 1
# "send N" appends "send N" to $FAKE_ADAPTER_LOG.
if [ "$1" = send ]; then
    echo "send $2" >> "$FAKE_ADAPTER_LOG"
    exit 0
fi
echo "$*" >> "${FAKE_ADAPTER_LOG:-/dev/null}"
case "$FAKE_ADAPTER_MODE" in
    lines) cat "$FAKE_ADAPTER_LINES"; exec sleep 600 ;;
    boom) printf '  boom\n' >&2; exit 1 ;;
esac
exit 0
