#!/usr/bin/python3
"""The running application's footprint in two situations a user meets, measured on the real binary.

  pill   the missed pill on show with nothing else happening: CPU share of one core over a window
  burst  100 notifications from 5 applications sent in parallel within 3 s (notify-send): CPU
         seconds the burst costs, the delay from the first notification to its card's first frame,
         and the missed list at the end
  idle   the start (launch to the notch window mapped, to its first frame, which waits for the
         greeting due 0.6 s after launch, and to the greeting shown), then,
         once the start-up card has gone and nothing is on show, no web session switched on: CPU
         share and context switches over a window, threads, and resident memory with its share by
         mapping (libraries by name, the heap, the rest)
  floor  the same figures beside the toolkit's own floor, measured in the same run: a minimal Qt
         Quick window of the notch panel's size (bench/footprint_floor.qml, run by Debian's `qml`
         runtime from qml-qt6 on the same Qt and GL) at rest while the application is idle, then
         the same window with one dot breathing at the missed pill's frame rate while the
         application shows the pill; each figure is printed beside the floor's and their ratio,
         and the resident memory above the floor by mapping. Ratios are what compare across
         machines and loads; the absolute figures are for reading only.

Run under an X server (xvfb-run -a -s "-screen 0 1920x1200x24 +extension GLX"); the application
gets a home of its own, a private session bus with a notification server (python3-dbusmock) and no
system bus. Figures are printed one per line as "name value". Run it with LIBGL_ALWAYS_SOFTWARE=1
GALLIUM_DRIVER=llvmpipe for the software GL the figures are compared on. With --composited a
stand-in compositing manager runs for the measurement: it owns "_NET_WM_CM_S<screen>" and has the
X server compose the windows itself (automatic redirection), so the application draws as under a
compositor while the compositor's own drawing costs nothing here.

  bench/app_footprint.py --binary build/src/quillanthor pill [--seconds 60] [--composited]
  bench/app_footprint.py --binary build/src/quillanthor burst
  bench/app_footprint.py --binary build/src/quillanthor idle [--seconds 60] [--sound-server]
  bench/app_footprint.py --binary build/src/quillanthor floor [--seconds 30] [--runs 3]

Without --sound-server no sound server runs, as on a machine without one: the sound sources then
retry with a growing delay, and the idle figures include those attempts.
"""

import argparse
import contextlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
APPS = ["Posta", "Chat", "Calendario", "Foto", "Note"]
REFERENCE_DATE = 978307200  # 1 January 2001 UTC in Unix seconds


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are the 14th and 15th fields; fields[0] here is the 3rd.
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


class Application:
    # frames: log each card's first frame. The notch then has every frame it swaps reported to
    # its main thread, a wake-up a frame that a user's run does not have; the pill readings,
    # which wait only for the phase, go without it.
    def __init__(self, binary, defaults, log=None, frames=True):
        self.log = open(log, "w") if log else None
        self.home = tempfile.mkdtemp(prefix="quill-footprint-")
        config = os.path.join(self.home, ".config", "Quillanthor")
        os.makedirs(config)
        with open(os.path.join(config, "defaults.json"), "w") as f:
            json.dump(defaults, f)
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                    stdout=subprocess.PIPE, text=True)
        self.address = self.bus.stdout.readline().strip()
        env = dict(os.environ)
        for name in ["QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_LOGGING_RULES", "XDG_CONFIG_HOME",
                     "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"]:
            env.pop(name, None)
        env.update({
            "HOME": self.home,
            "DBUS_SESSION_BUS_ADDRESS": self.address,
            "DBUS_SYSTEM_BUS_ADDRESS": "unix:path=" + os.path.join(self.home, "no-system-bus"),
            "QUILLANTHOR_SIMULATED_NOTCH": "200x32",
            "QT_LOGGING_RULES": "quillanthor.notch.phase.debug=true"
                                + (";quillanthor.notch.frame.debug=true" if frames else ""),
            "QT_MESSAGE_PATTERN": "%{time boot} %{message}",
        })
        self.env = env
        self.server = subprocess.Popen(["/usr/bin/python3", "-m", "dbusmock", "--template", "notification_daemon"],
                                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wait_for_name("org.freedesktop.Notifications")
        self.lines = []
        self.launched = time.monotonic()
        self.app = subprocess.Popen([binary], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        threading.Thread(target=self.read, daemon=True).start()

    def wait_for_name(self, name, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            out = subprocess.run(["dbus-send", "--bus=" + self.address, "--print-reply", "--dest=org.freedesktop.DBus",
                                  "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name],
                                 capture_output=True, text=True).stdout
            if "true" in out:
                return
            time.sleep(0.1)
        raise SystemExit(name + " did not appear on the private bus")

    def read(self):
        for line in self.app.stdout:
            self.lines.append(line.rstrip("\n"))
            if self.log:
                self.log.write(line)
                self.log.flush()

    # A minute and a half: on a machine loaded by other work the start alone has taken over 30 s.
    def wait_for(self, pattern, timeout=90, after=0):
        deadline = time.monotonic() + timeout
        regex = re.compile(pattern)
        while time.monotonic() < deadline:
            for i, line in enumerate(self.lines[after:]):
                if regex.search(line):
                    return after + i
            if self.app.poll() is not None:
                break
            time.sleep(0.05)
        raise SystemExit(f"no log line matching {pattern!r}; the log:\n" + "\n".join(self.lines[-40:]))

    def stamp(self, index):
        """The monotonic time of a log line, in seconds."""
        return float(self.lines[index].split()[0])

    def stop(self):
        if self.app.poll() is None:
            self.app.send_signal(signal.SIGTERM)
            try:
                self.app.wait(20)
            except subprocess.TimeoutExpired:
                self.app.kill()
        for process in (self.server, self.bus):
            process.terminate()
            process.wait(10)

    def defaults(self):
        with open(os.path.join(self.home, ".config", "Quillanthor", "defaults.json")) as f:
            return json.load(f)


# The stand-in compositing manager, run by the system's python3 (python3-xlib); it quits with its stdin.
STAND_IN_COMPOSITOR = """
import sys
from Xlib import X, display
from Xlib.ext import composite
d = display.Display()
screen = d.screen()
owner = screen.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent, X.InputOnly, X.CopyFromParent)
screen.root.composite_redirect_subwindows(composite.RedirectAutomatic)
owner.set_selection_owner(d.intern_atom("_NET_WM_CM_S%d" % d.get_default_screen()), X.CurrentTime)
d.sync()
print("composited", flush=True)
sys.stdin.read()
"""


class StandInCompositor:
    def __enter__(self):
        self.process = subprocess.Popen(["/usr/bin/python3", "-c", STAND_IN_COMPOSITOR], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        if self.process.stdout.readline().strip() != "composited":
            raise SystemExit("the stand-in compositor did not start")
        return self

    def __exit__(self, *exc):
        self.process.stdin.close()
        self.process.wait(10)


class SoundServer:
    """A private PulseAudio server with one null sink, as a desktop with sound has; the
    application finds it through PULSE_SERVER."""

    def __enter__(self):
        self.dir = tempfile.mkdtemp(prefix="quill-footprint-pulse-")
        socket = os.path.join(self.dir, "native")
        env = dict(os.environ)
        for name in ["HOME", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH"]:
            env[name] = self.dir
        for name in ["PULSE_SERVER", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY"]:
            env.pop(name, None)
        self.server = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm", "--use-pid-file=no",
             "-L", "module-null-sink sink_name=speakers", "-L",
             f"module-native-protocol-unix socket={socket} auth-anonymous=1"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while not os.path.exists(socket):
            if time.monotonic() > deadline or self.server.poll() is not None:
                raise SystemExit("pulseaudio did not start")
            time.sleep(0.05)
        self.previous = os.environ.get("PULSE_SERVER")
        os.environ["PULSE_SERVER"] = "unix:" + socket
        return self

    def __exit__(self, *exc):
        if self.previous is None:
            os.environ.pop("PULSE_SERVER", None)
        else:
            os.environ["PULSE_SERVER"] = self.previous
        self.server.terminate()
        self.server.wait(10)
        shutil.rmtree(self.dir, ignore_errors=True)


def missed_entries(count):
    now = time.time() - REFERENCE_DATE
    return [{"id": "00000000-0000-4000-8000-%012d" % i, "appName": "Posta", "title": f"Messaggio {i}",
             "body": "Testo", "date": now - 60 * i, "count": 1} for i in range(count)]


def measure_pill(binary, seconds, log=None):
    defaults = {"onboardingCompleted.v1": True,
                "missedNotifications": json.dumps(missed_entries(3), separators=(",", ":"))}
    app = Application(binary, defaults, log, frames=False)
    try:
        # The pill is the first card when the list holds entries; it stays until clicked. The
        # start-up frames go on for about 5 s after it comes on show: the figure is the pill
        # standing, nothing else moving.
        app.wait_for(r"phase shown")
        time.sleep(8)
        before = cpu_seconds(app.app.pid)
        before_by_thread = cpu_seconds_by_thread(app.app.pid)
        start = time.monotonic()
        time.sleep(seconds)
        used = cpu_seconds(app.app.pid) - before
        elapsed = time.monotonic() - start
        print(f"pill_cpu_share_percent {100 * used / elapsed:.2f}")
        print(f"pill_cpu_seconds {used:.2f} over {elapsed:.1f}")
        print_by_thread("pill_cpu_share_percent_by_thread", app.app.pid, before_by_thread, elapsed)
    finally:
        app.stop()
        shutil.rmtree(app.home, ignore_errors=True)


def measure_burst(binary, log=None, perf=None):
    app = Application(binary, {"onboardingCompleted.v1": True}, log)
    try:
        app.wait_for(r"phase shown")
        app.wait_for(r"phase idle")
        time.sleep(2)
        mark = len(app.lines)
        recorder = None
        if perf:
            recorder = subprocess.Popen(["perf", "record", "-F", "999", "-k", "CLOCK_MONOTONIC", "--call-graph", "dwarf,8192", "-p",
                                         str(app.app.pid), "-o", perf, "--", "sleep", "15"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1)
        before = cpu_seconds(app.app.pid)
        before_by_thread = cpu_seconds_by_thread(app.app.pid)
        start = time.monotonic()
        senders = []
        # 100 notifications, 20 per application, spread over 3 s, each sent by its own process.
        for i in range(100):
            target = start + 3.0 * i / 100
            delay = target - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            application = APPS[i % len(APPS)]
            senders.append(subprocess.Popen(["notify-send", "--app-name=" + application, f"{application} {i}",
                                             f"Messaggio numero {i}"], env=app.env))
        for sender in senders:
            sender.wait(30)
        first = app.wait_for(r"frame first .*", timeout=60, after=mark)
        # The posting, merging and queueing happen while the burst arrives; the cards then take
        # turns on show. The figure is the CPU of the first 15 s, which holds all of the intake.
        time.sleep(max(0.0, start + 15 - time.monotonic()))
        used = cpu_seconds(app.app.pid) - before
        print(f"burst_first_frame_ms {1000 * (app.stamp(first) - start):.0f}")
        print(f"burst_cpu_seconds_15s {used:.2f}")
        print_by_thread("burst_cpu_share_percent_by_thread_15s", app.app.pid, before_by_thread,
                        time.monotonic() - start)
        # The cards end one by one; the missed pill then comes back with the list's count.
        app.wait_for(r"frame first Quillanthor", timeout=240, after=first + 1)
        print(f"burst_cpu_seconds_to_pill {cpu_seconds(app.app.pid) - before:.2f}")
        print(f"burst_wall_seconds_to_pill {time.monotonic() - start:.1f}")
        if recorder:
            recorder.wait(60)
        time.sleep(1)
    finally:
        app.stop()
    stored = app.defaults().get("missedNotifications", "[]")
    entries = json.loads(stored)
    print("burst_missed_entries " + str(len(entries)) + " " +
          " ".join(f"{e.get('appName')}:{e.get('count')}" for e in entries))
    shutil.rmtree(app.home, ignore_errors=True)


def resident_by_mapping(pid):
    """Resident kB of a process per mapping name (a library's file name, [heap], anonymous)."""
    sizes = {}
    name = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            fields = line.split()
            if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                name = os.path.basename(fields[5]) if len(fields) > 5 else "[anonymous]"
            elif fields[0] == "Rss:":
                sizes[name] = sizes.get(name, 0) + int(fields[1])
    return sizes


def cpu_seconds_by_thread(pid):
    seconds = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        with contextlib.suppress(FileNotFoundError):
            seconds[task] = cpu_seconds(f"{pid}/task/{task}")
    return seconds


def print_by_thread(label, pid, before, elapsed):
    """CPU share per thread name since `before` (threads of one name summed)."""
    used = {}
    for task, value in cpu_seconds_by_thread(pid).items():
        name = thread_name(pid, task)
        used[name] = used.get(name, 0) + value - before.get(task, 0)
    for name, value in sorted(used.items(), key=lambda item: -item[1]):
        if value > 0:
            print(f"{label} {100 * value / elapsed:.3f} {name}")


def context_switches(pid):
    """Voluntary and involuntary context switches so far, per thread of a process."""
    counts = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        with contextlib.suppress(FileNotFoundError):
            with open(f"/proc/{pid}/task/{task}/status") as f:
                counts[task] = sum(int(line.split()[1]) for line in f
                                   if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")))
    return counts


def thread_name(pid, task):
    with contextlib.suppress(FileNotFoundError):
        with open(f"/proc/{pid}/task/{task}/comm") as f:
            return f.read().strip()
    return task


def switches_between(before, after):
    """A thread that started in between counts from zero; one that ended is not seen (its switches
    in the window are missed, so the figure is a lower bound when threads come and go)."""
    return sum(count - before.get(task, 0) for task, count in after.items())


def threads(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("Threads:"):
                return int(line.split()[1])
    return 0


# Prints the monotonic time at which the X server first maps a top-level window of the given
# process (its _NET_WM_PID), run by the system's python3 (python3-xlib); it quits with its stdin.
MAP_WATCHER = """
import sys, time
from Xlib import X, Xatom, display
d = display.Display()
root = d.screen().root
root.change_attributes(event_mask=X.SubstructureNotifyMask)
pid_atom = d.intern_atom("_NET_WM_PID")
d.sync()
print("watching", flush=True)
wanted = int(sys.stdin.readline())
while True:
    event = d.next_event()
    if event.type != X.MapNotify:
        continue
    try:
        owner = event.window.get_full_property(pid_atom, Xatom.CARDINAL)
    except Exception:
        continue
    if owner and owner.value and owner.value[0] == wanted:
        print(time.monotonic(), flush=True)
        break
sys.stdin.read()
"""


class MapWatcher:
    """The time the X server first maps a top-level window of a process launched after it started."""

    def __init__(self):
        self.process = subprocess.Popen(["/usr/bin/python3", "-c", MAP_WATCHER], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        if self.process.stdout.readline().strip() != "watching":
            raise SystemExit("the map watcher did not start")

    def watch(self, pid):
        self.process.stdin.write(f"{pid}\n")
        self.process.stdin.flush()

    def mapped(self):
        line = self.process.stdout.readline()
        self.process.stdin.close()
        self.process.wait(10)
        if not line:
            raise SystemExit("the map watcher saw no window mapped")
        return float(line)


def start_figures(app, watcher):
    """Launch to the notch window mapped, to its first frame and to the greeting shown, in seconds."""
    first = app.wait_for(r"frame first")
    shown = app.wait_for(r"phase shown")
    return {"start_to_window_mapped_s": watcher.mapped() - app.launched,
            "start_to_first_frame_s": app.stamp(first) - app.launched,
            "start_to_greeting_shown_s": app.stamp(shown) - app.launched}


def measure_idle(binary, seconds, top=60, log=None):
    watcher = MapWatcher()
    app = Application(binary, {"onboardingCompleted.v1": True}, log)
    watcher.watch(app.app.pid)
    try:
        for name, value in start_figures(app, watcher).items():
            print(f"{name} {value:.2f}")
        app.wait_for(r"phase idle")
        # Lets start-up's late work (caches, first timers) settle before reading.
        time.sleep(10)
        if app.app.poll() is not None:
            raise SystemExit("the application ended before the reading")
        before_cpu, before_switches = cpu_seconds(app.app.pid), context_switches(app.app.pid)
        before_by_thread = cpu_seconds_by_thread(app.app.pid)
        start = time.monotonic()
        time.sleep(seconds)
        elapsed = time.monotonic() - start
        used = cpu_seconds(app.app.pid) - before_cpu
        switches = switches_between(before_switches, context_switches(app.app.pid))
        print(f"idle_cpu_share_percent {100 * used / elapsed:.3f} over {elapsed:.0f} s")
        print_by_thread("idle_cpu_share_percent_by_thread", app.app.pid, before_by_thread, elapsed)
        print(f"idle_context_switches_per_second {switches / elapsed:.2f}")
        after_switches = context_switches(app.app.pid)
        by_thread = {}
        for task, count in after_switches.items():
            name = thread_name(app.app.pid, task)
            by_thread[name] = by_thread.get(name, 0) + count - before_switches.get(task, 0)
        for name, count in sorted(by_thread.items(), key=lambda item: -item[1]):
            if count:
                print(f"idle_context_switches_per_second_by_thread {count / elapsed:.2f} {name}")
        print(f"idle_threads {threads(app.app.pid)}")
        sizes = resident_by_mapping(app.app.pid)
        total = sum(sizes.values())
        print(f"idle_rss_mb {total / 1024:.1f}")
        for key, value in sorted(sizes.items(), key=lambda item: -item[1])[:top]:
            print(f"idle_rss_kb {value} {key}")
        webengine = sum(v for k, v in sizes.items() if "WebEngine" in k)
        print(f"idle_rss_webengine_kb {webengine}")
    finally:
        app.stop()
        shutil.rmtree(app.home, ignore_errors=True)


FLOOR_QML = os.path.join(os.path.dirname(os.path.abspath(__file__)), "footprint_floor.qml")
QML_RUNTIME = "/usr/lib/qt6/bin/qml"


class Floor:
    """The toolkit's floor: bench/footprint_floor.qml in Debian's `qml` runtime, with a home and a
    session bus of its own as the application has, and the two settings the application makes
    for itself before Qt starts (LP_NUM_THREADS=0, two malloc arenas), so the two differ only by
    what the application loads and does."""

    def __init__(self, breathe):
        if not os.access(QML_RUNTIME, os.X_OK):
            raise SystemExit(QML_RUNTIME + " is missing: install qml-qt6 (scripts/setup.sh)")
        self.home = tempfile.mkdtemp(prefix="quill-footprint-floor-")
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                    stdout=subprocess.PIPE, text=True)
        env = dict(os.environ)
        for name in ["QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_LOGGING_RULES", "QT_MESSAGE_PATTERN",
                     "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"]:
            env.pop(name, None)
        env.update({
            "HOME": self.home,
            "DBUS_SESSION_BUS_ADDRESS": self.bus.stdout.readline().strip(),
            "DBUS_SYSTEM_BUS_ADDRESS": "unix:path=" + os.path.join(self.home, "no-system-bus"),
        })
        env.setdefault("LP_NUM_THREADS", "0")
        env.setdefault("MALLOC_ARENA_MAX", "2")
        self.launched = time.monotonic()
        self.process = subprocess.Popen([QML_RUNTIME, FLOOR_QML] + (["--", "breathe"] if breathe else []), env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.pid = self.process.pid

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
        self.bus.terminate()
        self.bus.wait(10)
        shutil.rmtree(self.home, ignore_errors=True)


class Stretch:
    """CPU share and context switches of several processes over one stretch of time, so each
    figure and the floor's see the same load."""

    def __init__(self, pids):
        self.pids = pids
        self.cpu = {pid: cpu_seconds(pid) for pid in pids}
        self.switches = {pid: context_switches(pid) for pid in pids}
        self.thread_cpu = {pid: cpu_seconds_by_thread(pid) for pid in pids}
        self.start = time.monotonic()

    def close(self):
        elapsed = time.monotonic() - self.start
        return {pid: {"cpu_share_percent": 100 * (cpu_seconds(pid) - self.cpu[pid]) / elapsed,
                      "context_switches_per_second":
                          switches_between(self.switches[pid], context_switches(pid)) / elapsed}
                for pid in self.pids}

    def by_thread(self, pid):
        """CPU share and context switches a second per thread name (threads of one name summed)."""
        elapsed = time.monotonic() - self.start
        cpu, switches, names = cpu_seconds_by_thread(pid), context_switches(pid), {}
        for task in set(cpu) | set(switches):
            entry = names.setdefault("main" if task == str(pid) else thread_name(pid, task), [0.0, 0.0])
            entry[0] += 100 * (cpu.get(task, 0) - self.thread_cpu[pid].get(task, 0)) / elapsed
            entry[1] += (switches.get(task, 0) - self.switches[pid].get(task, 0)) / elapsed
        return names


def side_by_side(app, floor, seconds):
    """Reads the application and the floor over the same `seconds`, both checked alive around it."""
    alive(app.app, floor.process)
    window = Stretch([app.app.pid, floor.pid])
    time.sleep(seconds)
    alive(app.app, floor.process)
    return window, window.close()


def alive(*processes):
    for process in processes:
        if process.poll() is not None:
            raise SystemExit("a measured process ended before the reading")


def floor_run(binary, seconds, log=None):
    """One run: the floor at rest beside the idle application, then the breathing floor beside
    the pill. Returns the application's figures, the floor's, and both resident sets by mapping."""
    app_figures, floor_figures = {}, {}
    watcher = MapWatcher()
    floor = Floor(breathe=False)
    watcher.watch(floor.pid)
    try:
        floor_figures["start_to_window_mapped_s"] = watcher.mapped() - floor.launched
        watcher = MapWatcher()
        app = Application(binary, {"onboardingCompleted.v1": True}, log)
        watcher.watch(app.app.pid)
        try:
            app_figures.update(start_figures(app, watcher))
            app.wait_for(r"phase idle")
            # Lets start-up's late work (caches, first timers) settle before reading.
            time.sleep(10)
            window, readings = side_by_side(app, floor, seconds)
            for pid, figures in ((app.app.pid, app_figures), (floor.pid, floor_figures)):
                for name, value in readings[pid].items():
                    figures["idle_" + name] = value
                figures["idle_threads"] = threads(pid)
            app_sizes, floor_sizes = resident_by_mapping(app.app.pid), resident_by_mapping(floor.pid)
            app_figures["idle_rss_mb"] = sum(app_sizes.values()) / 1024
            floor_figures["idle_rss_mb"] = sum(floor_sizes.values()) / 1024
        finally:
            app.stop()
            shutil.rmtree(app.home, ignore_errors=True)
    finally:
        floor.stop()

    floor = Floor(breathe=True)
    defaults = {"onboardingCompleted.v1": True,
                "missedNotifications": json.dumps(missed_entries(3), separators=(",", ":"))}
    try:
        app = Application(binary, defaults, log, frames=False)
        try:
            # As in the pill mode: the pill standing after the start-up frames, nothing else moving.
            app.wait_for(r"phase shown")
            time.sleep(8)
            window, readings = side_by_side(app, floor, seconds)
            for pid, figures in ((app.app.pid, app_figures), (floor.pid, floor_figures)):
                figures["pill_by_thread"] = window.by_thread(pid)
            app_figures["pill_cpu_share_percent"] = readings[app.app.pid]["cpu_share_percent"]
            floor_figures["pill_cpu_share_percent"] = readings[floor.pid]["cpu_share_percent"]
        finally:
            app.stop()
            shutil.rmtree(app.home, ignore_errors=True)
    finally:
        floor.stop()
    return app_figures, floor_figures, app_sizes, floor_sizes


FLOOR_FIGURES = [("start_to_window_mapped_s", 2), ("start_to_first_frame_s", 2), ("start_to_greeting_shown_s", 2),
                 ("idle_rss_mb", 1), ("idle_threads", 0), ("idle_cpu_share_percent", 3),
                 ("idle_context_switches_per_second", 2), ("pill_cpu_share_percent", 2)]


def ratio(app, floor):
    return f"{app / floor:.2f}" if floor > 0 else "-"


def measure_floor(binary, seconds, runs, top=40, log=None):
    ratios = {}
    for run in range(1, runs + 1):
        print(f"run {run} load_average " + " ".join(f"{value:.2f}" for value in os.getloadavg()))
        app, floor, app_sizes, floor_sizes = floor_run(binary, seconds, log)
        for name, digits in FLOOR_FIGURES:
            if name in floor:
                print(f"{name} {app[name]:.{digits}f} floor {floor[name]:.{digits}f} ratio {ratio(app[name], floor[name])}")
                if floor[name] > 0:
                    ratios.setdefault(name, []).append(app[name] / floor[name])
            else:
                print(f"{name} {app[name]:.{digits}f}")
        for who, figures in (("application", app), ("floor", floor)):
            for name, (cpu, switches) in sorted(figures["pill_by_thread"].items(), key=lambda item: -item[1][0]):
                if cpu > 0 or switches > 0:
                    print(f"pill_by_thread {who} {name} cpu_share_percent {cpu:.2f} "
                          f"context_switches_per_second {switches:.1f}")
        above = {key: value - floor_sizes.get(key, 0) for key, value in app_sizes.items()}
        print(f"idle_rss_above_floor_mb {sum(above.values()) / 1024:.1f}")
        only = sum(value for key, value in app_sizes.items() if key not in floor_sizes)
        print(f"idle_rss_above_floor_mb_in_mappings_the_floor_lacks {only / 1024:.1f}")
        for key, value in sorted(above.items(), key=lambda item: -item[1])[:top]:
            if value > 0:
                print(f"idle_rss_above_floor_kb {value} {key}")
        print(f"run {run} end load_average " + " ".join(f"{value:.2f}" for value in os.getloadavg()))
    if runs > 1:
        for name, values in ratios.items():
            print(f"ratio_range {name} {min(values):.2f} {max(values):.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default="build/src/quillanthor")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--log", help="keep the application's log in this file")
    parser.add_argument("--perf", help="record the burst's first 15 s with perf into this file")
    parser.add_argument("--composited", action="store_true", help="measure under a stand-in compositing manager")
    parser.add_argument("--sound-server", action="store_true",
                        help="run a private PulseAudio server, as a desktop with sound has")
    parser.add_argument("--runs", type=int, default=1, help="floor: how many runs, each the whole comparison")
    parser.add_argument("what", choices=["pill", "burst", "idle", "floor"])
    args = parser.parse_args()
    if "DISPLAY" not in os.environ:
        sys.exit("needs an X server: run under xvfb-run")
    with contextlib.ExitStack() as stack:
        if args.composited:
            stack.enter_context(StandInCompositor())
        if args.sound_server:
            stack.enter_context(SoundServer())
        if args.what == "pill":
            measure_pill(args.binary, args.seconds, log=args.log)
        elif args.what == "idle":
            measure_idle(args.binary, args.seconds, log=args.log)
        elif args.what == "floor":
            measure_floor(args.binary, args.seconds, args.runs, log=args.log)
        else:
            measure_burst(args.binary, args.log, args.perf)


if __name__ == "__main__":
    main()
