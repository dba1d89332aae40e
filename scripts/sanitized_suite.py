#!/usr/bin/env python3
"""Runs the whole suite of a sanitizer build one test program at a time.

An ASan program here is about half a gigabyte and there are some eighty of them, more than a
normal disk holds at once. So each test program is linked, its tests are run, and it is deleted
(unless --keep) before the next one; the programs the tests call (the application, the tools,
the fixtures) are built first and kept.

    sanitized_suite.py BUILD_DIR [--keep] [--jobs N] [--timeout S] [ctest arguments...]

View and launch programs (test_*Views*, test_*Launch*) run without leak detection: the X and GL
plugin libraries leave reports at exit. Web view programs (test_*WebViews*) also skip the new/delete size check: Qt
WebEngine's Chromium frees some of its own objects with a smaller size than it made them with.
ASAN_OPTIONS from the caller are kept, with these added. --only REGEX runs the matching programs.
Exits 1 when a test failed or a program did not build.
"""
import argparse
import json
import os
import re
import subprocess
import sys


def executables(build):
    out = subprocess.run(["ninja", "-C", build, "-t", "targets", "all"], check=True,
                         capture_output=True, text=True).stdout
    return sorted(line.split(":")[0] for line in out.splitlines() if ": CXX_EXECUTABLE_LINKER" in line)


def is_test_program(target):
    name = os.path.basename(target)
    return target.startswith(("tests/", "fuzz/")) and name.startswith(("test_", "fuzz_"))


def listed_tests(build):
    """The tests ctest lists now (a program's tests are listed only while it exists); None when
    the listing fails."""
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], capture_output=True, text=True)
    if listing.returncode != 0:
        print(listing.stderr, file=sys.stderr)
        return None
    return json.loads(listing.stdout)["tests"]


def sanitizer_options(program):
    name = os.path.basename(program)
    draws = "Views" in name or "Launch" in name
    options = [f"detect_leaks={int(not draws)}"]
    if "WebViews" in name:
        options.append("new_delete_type_mismatch=0")
    return options


def run_ctest(build, numbers, options, args):
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS", "")] + options))
    # -I with an empty range and the numbers of this program's tests, in the listing's order.
    selection = "0,0,0," + ",".join(str(n) for n in numbers)
    command = ["ctest", "--test-dir", build, "--output-on-failure", "-j", str(args.jobs),
               "--timeout", str(args.timeout), "-I", selection] + args.ctest
    return subprocess.run(command, env=env).returncode == 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--keep", action="store_true", help="keep every test program")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--timeout", type=int, default=900)
    parser.add_argument("--only", help="run only the test programs whose path matches")
    args, rest = parser.parse_known_args()
    args.ctest = rest
    build = os.path.abspath(args.build)

    targets = executables(build)
    programs = [t for t in targets if is_test_program(t)]
    if args.only:
        programs = [p for p in programs if re.search(args.only, p)]
    kept = [t for t in targets if not is_test_program(t)]
    failed = []
    if subprocess.run(["cmake", "--build", build, "-j", str(args.jobs), "--target"] + kept).returncode != 0:
        print("sanitized suite: the application, tools and fixtures did not build", file=sys.stderr)
        return 1

    ran = set()
    for program in programs:
        path = os.path.join(build, program)
        if subprocess.run(["cmake", "--build", build, "-j", str(args.jobs), "--target", program]).returncode != 0:
            failed.append(f"{program} (build)")
            continue
        tests = listed_tests(build)
        if tests is None:
            failed.append(f"{program} (listing its tests)")
            if not args.keep:
                os.remove(path)
            continue
        numbers = [i + 1 for i, t in enumerate(tests) if t.get("command", [""])[0] == path]
        ran.update(tests[n - 1]["name"] for n in numbers)
        print(f"== {program}: {len(numbers)} tests", flush=True)
        if numbers and not run_ctest(build, numbers, sanitizer_options(program), args):
            failed.append(program)
        if not args.keep:
            os.remove(path)

    # What no test program runs: the structure checks, the linter, the tools' own tests.
    tests = listed_tests(build)
    if tests is None:
        failed.append("listing the other tests")
        tests = []
    if args.only:
        tests = []
    others = [i + 1 for i, t in enumerate(tests) if t["name"] not in ran]
    print(f"== other tests: {len(others)}", flush=True)
    if others and not run_ctest(build, others, ["detect_leaks=1"], args):
        failed.append("other tests")

    if failed:
        print("sanitized suite FAILED in: " + ", ".join(failed), file=sys.stderr)
        return 1
    print(f"sanitized suite passed: {len(ran) + len(others)} tests")
    return 0


if __name__ == "__main__":
    sys.exit(main())
