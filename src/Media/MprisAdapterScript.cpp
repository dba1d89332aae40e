/*
 * Carries the text of a Python program that talks to MPRIS media players on the D-Bus session bus,
 * and hands it out as bytes. In "stream" mode the program prints one JSON line per update,
 * {"type":"data","payload":…}, holding the best player's track. It also prints {"alive":1} at
 * least every 10 s, and "debug" lines when given --verbose. The "send N", "raise" and "seek PLAYER
 * TRACK MICROS" modes each issue one call and exit with 0 on success, 1 when there is no target,
 * an unknown command or a missing capability, and 2 on unknown usage.
 */
#include "Media/MprisAdapterScript.h"

namespace {

// The stream ranks Playing before Paused before anything else, and ties go to the first bus name
// in sorted order. Stopped players are left out, and a track with no title gives an empty payload.
// No line is written until every first answer or failure is in; after that, answers are merged
// behind a debounce of 150 ms unless one is given. A player that fails is asked again after 1, 2,
// 4 s and so on, capped at 60 s. The bundle identifier is DesktopEntry or, failing that, the name
// without its prefix and ".instance" tail, so "org.mpris.MediaPlayer2.vlc.instance7" gives "vlc".
const char kSource[] = R"PY(
import base64, json, os, stat, sys, time, urllib.parse, urllib.request
import dbus
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PREFIX = "org.mpris.MediaPlayer2."
PATH = "/org/mpris/MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
ROOT = "org.mpris.MediaPlayer2"
PROPS = "org.freedesktop.DBus.Properties"
MAX_ART = 4 * 1024 * 1024
MAX_URL = 2048
# A player gets this long to answer; one that doesn't is left out, never waited for.
ANSWER_SECONDS = 2.0
# A player that didn't answer is asked again after this long, doubling up to the last: one slow
# to start (a loaded machine) still has its card, and a frozen one costs a call a minute.
RETRY_SECONDS = (1, 60)
# Reading a cover stops here, however the file behaves.
ART_SECONDS = 1.0
# A line at least this often tells the application the stream still runs.
ALIVE_SECONDS = 10
RANK = {"Playing": 0, "Paused": 1}

def players(bus):
    return sorted(n for n in bus.list_names() if str(n).startswith(PREFIX))

def proxy(bus, name):
    # No introspection: a player that does not answer must not hold the calls behind it.
    return bus.get_object(name, PATH, introspect=False)

def props(bus, name, iface):
    try:
        return proxy(bus, name).GetAll(iface, dbus_interface=PROPS, timeout=ANSWER_SECONDS)
    except dbus.DBusException:
        return None

def best_of(states):
    best = None
    for name in sorted(states):
        p = states[name].get(PLAYER)
        if p is None:
            continue
        rank = RANK.get(str(p.get("PlaybackStatus", "")), 2)
        if best is None or rank < best[0]:
            best = (rank, name, p)
    return best

def chosen(bus):
    return best_of({name: {PLAYER: props(bus, name, PLAYER)} for name in players(bus)})

def web_artwork(url):
    parsed = urllib.parse.urlparse(url)
    if parsed.scheme in ("http", "https") and parsed.netloc and len(url) <= MAX_URL:
        return url
    return None

# Only a regular file is read: a FIFO would block the open, a device (/dev/zero) never ends.
def artwork(url):
    parsed = urllib.parse.urlparse(url)
    if parsed.scheme != "file":
        return None
    try:
        path = urllib.request.url2pathname(parsed.path)
        fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK | os.O_NOCTTY | os.O_CLOEXEC)
    except (OSError, ValueError):
        return None
    try:
        info = os.fstat(fd)
        if not stat.S_ISREG(info.st_mode) or info.st_size > MAX_ART:
            return None
        chunks, size, deadline = [], 0, time.monotonic() + ART_SECONDS
        while True:
            chunk = os.read(fd, 65536)
            if not chunk:
                break
            size += len(chunk)
            if size > MAX_ART or time.monotonic() > deadline:
                return None
            chunks.append(chunk)
        return base64.b64encode(b"".join(chunks)).decode("ascii")
    except OSError:
        return None
    finally:
        os.close(fd)

def payload_of(name, p, root):
    meta = p.get("Metadata", {})
    title = str(meta.get("xesam:title", ""))
    if not title:
        return {}
    root = root or {}
    entry = str(root.get("DesktopEntry", "")) or str(name)[len(PREFIX):].split(".instance")[0]
    out = {
        "title": title,
        "bundleIdentifier": entry,
        "identity": str(root.get("Identity", "")),
        "canRaise": bool(root.get("CanRaise", False)),
        "playing": str(p.get("PlaybackStatus", "")) == "Playing",
        "timestampEpochMicros": int(time.time() * 1e6),
        "artist": ", ".join(str(a) for a in meta.get("xesam:artist", [])),
        "album": str(meta.get("xesam:album", "")),
        "durationMicros": int(meta.get("mpris:length", 0)),
        "elapsedTimeMicros": int(p.get("Position", 0)),
        "player": str(name),
        "canSeek": bool(p.get("CanSeek", False)),
    }
    if "mpris:trackid" in meta:
        out["trackId"] = str(meta["mpris:trackid"])
    url = str(meta.get("mpris:artUrl", ""))
    art = artwork(url)
    if art:
        out["artworkData"] = art
    elif web_artwork(url):
        out["artworkUrl"] = url
    return out

def write(line):
    sys.stdout.write(json.dumps(line) + "\n")
    sys.stdout.flush()

# With --verbose the stream also tells what it asks and hears, as lines the application only logs.
VERBOSE = False

def note(*parts):
    if VERBOSE:
        write({"type": "debug", "text": " ".join(str(p) for p in parts)})

# The stream never waits on a player: every player's properties are asked for without blocking
# and kept; a line is written from what is kept. A player that stops answering keeps what it
# said last (or nothing) until it answers again, and the others go on.
class Stream:
    def __init__(self, bus, debounce_ms):
        self.bus = bus
        self.debounce_ms = debounce_ms
        self.states = {}   # well-known name -> {PLAYER: props, ROOT: props}
        self.owners = {}   # unique name -> set of well-known names
        self.asking = 0
        self.started = False
        self.pending = None
        self.retry_after = {}  # well-known name -> seconds before it is asked again
        self.retrying = set()

    def owner_of(self, name, owner):
        for names in self.owners.values():
            names.discard(name)
        if owner:
            self.owners.setdefault(owner, set()).add(name)

    def ask(self, name):
        for iface in (PLAYER, ROOT):
            self.asking += 1
            def answered(values, iface=iface):
                if iface == PLAYER:
                    meta = values.get("Metadata", {})
                    note("answered", name, values.get("PlaybackStatus", ""), meta.get("mpris:trackid", ""),
                         json.dumps(str(meta.get("xesam:title", ""))))
                if name in self.states:
                    self.states[name][iface] = values
                    self.retry_after.pop(name, None)
                self.done()
            def failed(error):
                note("failed", name, iface, error)
                self.retry(name)
                self.done()
            proxy(self.bus, name).GetAll(iface, dbus_interface=PROPS, timeout=ANSWER_SECONDS,
                                         reply_handler=answered, error_handler=failed)

    def retry(self, name):
        if name not in self.states or name in self.retrying:
            return
        delay = self.retry_after.get(name, RETRY_SECONDS[0])
        self.retry_after[name] = min(delay * 2, RETRY_SECONDS[1])
        self.retrying.add(name)
        def again():
            self.retrying.discard(name)
            if name in self.states:
                self.ask(name)
            return False
        GLib.timeout_add_seconds(delay, again)

    def done(self):
        self.asking -= 1
        if self.started:
            self.schedule()
        elif self.asking <= 0:
            self.started = True
            self.emit()

    def schedule(self):
        if self.pending is None:
            self.pending = GLib.timeout_add(self.debounce_ms, self.fire)

    def fire(self):
        self.pending = None
        self.emit()
        return False

    def emit(self):
        # A stopped player has no track to show, whatever its Metadata still says: mpv, before its
        # file is loaded, is stopped with the title it is about to play, and the track it then plays
        # must come as a new one, not as that one resumed.
        best = best_of({name: state for name, state in self.states.items()
                        if str((state.get(PLAYER) or {}).get("PlaybackStatus", "")) != "Stopped"})
        out = {} if best is None else payload_of(best[1], best[2], self.states[best[1]].get(ROOT))
        write({"type": "data", "payload": out})

    def changed(self, *_args, sender=None, **_kw):
        note("changed", sender, sorted(self.owners.get(str(sender), ())))
        for name in list(self.owners.get(str(sender), ())):
            self.ask(name)

    def owner_changed(self, name, _old, new):
        name = str(name)
        if not name.startswith(PREFIX):
            return
        note("owner", name, _old, new)
        self.owner_of(name, str(new))
        self.retry_after.pop(name, None)
        if new:
            self.states[name] = {}
            self.ask(name)
        else:
            self.states.pop(name, None)
            self.schedule()

    def alive(self):
        write({"alive": 1})
        return True

    def run(self):
        self.bus.add_signal_receiver(self.changed, signal_name="PropertiesChanged", dbus_interface=PROPS,
                                     path=PATH, sender_keyword="sender")
        self.bus.add_signal_receiver(self.owner_changed, signal_name="NameOwnerChanged",
                                     dbus_interface="org.freedesktop.DBus")
        listed = players(self.bus)
        note("listed", listed)
        for name in listed:
            try:
                self.owner_of(str(name), str(self.bus.get_name_owner(name)))
            except dbus.DBusException:
                continue
            self.states[str(name)] = {}
            self.ask(str(name))
        if self.asking == 0:
            self.started = True
            self.emit()
        GLib.timeout_add_seconds(ALIVE_SECONDS, self.alive)
        GLib.MainLoop().run()

def stream(bus, debounce_ms):
    Stream(bus, debounce_ms).run()

COMMANDS = {0: "Play", 1: "Pause", 2: "PlayPause", 4: "Next", 5: "Previous"}

# The player a command is for: the one named (the player of the track on show) while it is on the
# bus, else the chosen one.
def target(bus, named):
    if named:
        return named if named.startswith(PREFIX) and named in players(bus) else None
    best = chosen(bus)
    return best[1] if best else None

def send(bus, number, named):
    method = COMMANDS.get(number)
    name = target(bus, named)
    if method is None or name is None:
        return 1
    proxy(bus, name).get_dbus_method(method, PLAYER)(timeout=ANSWER_SECONDS)
    return 0

def raise_player(bus, named):
    name = target(bus, named)
    if name is None or not bool((props(bus, name, ROOT) or {}).get("CanRaise", False)):
        return 1
    proxy(bus, name).get_dbus_method("Raise", ROOT)(timeout=ANSWER_SECONDS)
    return 0

def seek(bus, named, track, micros):
    name = target(bus, named)
    if name is None or not bool((props(bus, name, PLAYER) or {}).get("CanSeek", False)):
        return 1
    try:
        track_path = dbus.ObjectPath(track)
    except (TypeError, ValueError):
        return 1
    proxy(bus, name).get_dbus_method("SetPosition", PLAYER)(track_path, dbus.Int64(micros), timeout=ANSWER_SECONDS)
    return 0

def main(argv):
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    if argv and argv[0] == "raise":
        return raise_player(bus, argv[1] if len(argv) >= 2 else "")
    if len(argv) >= 2 and argv[0] == "send":
        return send(bus, int(argv[1]), argv[2] if len(argv) >= 3 else "")
    if len(argv) >= 4 and argv[0] == "seek":
        return seek(bus, argv[1], argv[2], int(argv[3]))
    if argv and argv[0] == "stream":
        global VERBOSE
        VERBOSE = "--verbose" in argv
        debounce = 150
        for a in argv[1:]:
            if a.startswith("--debounce="):
                debounce = int(a.split("=", 1)[1])
        stream(bus, debounce)
        return 0
    sys.stderr.write("uso: stream | send N [PLAYER] | raise [PLAYER] | seek PLAYER TRACK MICROS\n")
    return 2

sys.exit(main(sys.argv[1:]))
)PY";

} // namespace

// Each call builds a new QByteArray from the text up to its terminating NUL, which covers the
// whole script because the script contains no NUL.
QByteArray MprisAdapterScript::source()
{
    return QByteArray(kSource);
}
