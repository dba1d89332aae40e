#!/usr/bin/python3
"""Stands in for the system log tool in "log stream --style ndjson" mode.

It works in the folder named by FAKE_LOG_DIR. Launch number n (counted in "runs") records its
arguments as a JSON array in "argv-<n>.json", then plays "script-<n>.txt" (or "script.txt"), one
instruction per line:
    out <text>     print <text> and a line feed (a JSON entry, or any text the tool would print)
    part <text>    print <text> without a line feed (a line split across two reads)
    wait <name>    wait until the file <name> exists in the folder (the test's cue)
    exit <code>    end with that exit status
At the end of the script it keeps streaming nothing until it is terminated, as the real tool does.
"""
import json
import os
import sys
import time


def write_atomically(path, text):
    temporary = path + ".tmp"
    with open(temporary, "w") as f:
        f.write(text)
    os.replace(temporary, path)


def main():
    folder = os.environ.get("FAKE_LOG_DIR")
    if not folder:
        print("FAKE_LOG_DIR is not set", file=sys.stderr)
        return 64
    runs_file = os.path.join(folder, "runs")
    run = 1
    if os.path.exists(runs_file):
        with open(runs_file) as f:
            run = int(f.read().strip() or "0") + 1
    # Tests poll for these files: they must never see one half written.
    write_atomically(runs_file, str(run))
    write_atomically(os.path.join(folder, f"argv-{run}.json"), json.dumps(sys.argv[1:]))

    script = os.path.join(folder, f"script-{run}.txt")
    if not os.path.exists(script):
        script = os.path.join(folder, "script.txt")
    lines = []
    if os.path.exists(script):
        with open(script, encoding="utf-8") as f:
            lines = f.read().split("\n")

    out = sys.stdout.buffer
    for line in lines:
        op, _, rest = line.partition(" ")
        if op == "out":
            out.write(rest.encode("utf-8") + b"\n")
            out.flush()
        elif op == "part":
            out.write(rest.encode("utf-8"))
            out.flush()
        elif op == "wait":
            cue = os.path.join(folder, rest)
            while not os.path.exists(cue):
                time.sleep(0.005)
        elif op == "exit":
            out.flush()
            return int(rest)
    while True:
        time.sleep(3600)


if __name__ == "__main__":
    sys.exit(main())
