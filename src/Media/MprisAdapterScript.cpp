#include "Media/MprisAdapterScript.h"

namespace {

const char kSource[] = R"PY(
import base64, json, os, sys, time, urllib.parse, urllib.request
import dbus
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PREFIX = "org.mpris.MediaPlayer2."
PATH = "/org/mpris/MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
ROOT = "org.mpris.MediaPlayer2"
MAX_ART = 4 * 1024 * 1024
MAX_URL = 2048
RANK = {"Playing": 0, "Paused": 1}

def players(bus):
    return sorted(n for n in bus.list_names() if str(n).startswith(PREFIX))

def props(bus, name, iface):
    try:
        obj = bus.get_object(name, PATH)
        return obj.GetAll(iface, dbus_interface="org.freedesktop.DBus.Properties")
    except dbus.DBusException:
        return None

def chosen(bus):
    best = None
    for name in players(bus):
        p = props(bus, name, PLAYER)
        if p is None:
            continue
        rank = RANK.get(str(p.get("PlaybackStatus", "")), 2)
        if best is None or rank < best[0]:
            best = (rank, name, p)
    return best

def web_artwork(url):
    parsed = urllib.parse.urlparse(url)
    if parsed.scheme in ("http", "https") and parsed.netloc and len(url) <= MAX_URL:
        return url
    return None

def artwork(url):
    parsed = urllib.parse.urlparse(url)
    if parsed.scheme != "file":
        return None
    try:
        path = urllib.request.url2pathname(parsed.path)
        if os.path.getsize(path) > MAX_ART:
            return None
        with open(path, "rb") as f:
            return base64.b64encode(f.read()).decode("ascii")
    except OSError:
        return None

def payload(bus):
    best = chosen(bus)
    if best is None:
        return {}
    _, name, p = best
    meta = p.get("Metadata", {})
    title = str(meta.get("xesam:title", ""))
    if not title:
        return {}
    root = props(bus, name, ROOT) or {}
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

def emit(bus):
    sys.stdout.write(json.dumps({"type": "data", "payload": payload(bus)}) + "\n")
    sys.stdout.flush()

def stream(bus, debounce_ms):
    pending = [None]
    def fire():
        pending[0] = None
        emit(bus)
        return False
    def changed(*_args, **_kw):
        if pending[0] is None:
            pending[0] = GLib.timeout_add(debounce_ms, fire)
    bus.add_signal_receiver(changed, signal_name="PropertiesChanged",
                            dbus_interface="org.freedesktop.DBus.Properties", path=PATH)
    bus.add_signal_receiver(changed, signal_name="NameOwnerChanged", dbus_interface="org.freedesktop.DBus")
    emit(bus)
    GLib.MainLoop().run()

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
    bus.get_object(name, PATH).get_dbus_method(method, PLAYER)()
    return 0

def raise_player(bus, named):
    name = target(bus, named)
    if name is None or not bool((props(bus, name, ROOT) or {}).get("CanRaise", False)):
        return 1
    bus.get_object(name, PATH).get_dbus_method("Raise", ROOT)()
    return 0

def seek(bus, named, track, micros):
    name = target(bus, named)
    if name is None or not bool((props(bus, name, PLAYER) or {}).get("CanSeek", False)):
        return 1
    try:
        track_path = dbus.ObjectPath(track)
    except (TypeError, ValueError):
        return 1
    bus.get_object(name, PATH).get_dbus_method("SetPosition", PLAYER)(track_path, dbus.Int64(micros))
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

QByteArray MprisAdapterScript::source()
{
    return QByteArray(kSource);
}
