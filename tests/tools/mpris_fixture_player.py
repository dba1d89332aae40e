#!/usr/bin/python3
"""A small MPRIS player on the session bus for the now-playing tests.

Owns org.mpris.MediaPlayer2.<--name> (default "fixture") with one track; prints "ready" once it
owns the name, and one line "called <Method> <arguments…>" for every transport call (and Raise)
it receives.
Options: --name SUFFIX, --status Playing|Paused|Stopped (stopped: still its title but no track id,
as mpv before its file is loaded; Play starts it and announces that), --title TEXT, --track-id PATH,
--art-url URL, --can-seek, --can-raise, --desktop-entry ID, --identity NAME, --stuck (once it owns
the name it stops answering: every call hangs, as a frozen player's does), --slow-start SECONDS (its
first property read waits that long before answering, as a player still starting on a busy machine).
"""
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PATH = "/org/mpris/MediaPlayer2"
ROOT = "org.mpris.MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
PROPS = "org.freedesktop.DBus.Properties"
VALUED = ("--name", "--status", "--title", "--track-id", "--art-url", "--desktop-entry", "--identity",
          "--slow-start")


class Player(dbus.service.Object):
    def __init__(self, bus, options):
        super().__init__(bus, PATH)
        self.options = options

    def _status(self):
        return self.options.get("--status", "Playing")

    def _metadata(self):
        track = self.options.get("--track-id", "/track/1")
        if self._status() == "Stopped":
            track = "/org/mpris/MediaPlayer2/TrackList/NoTrack"
        meta = {
            "mpris:trackid": dbus.ObjectPath(track),
            "xesam:title": self.options.get("--title", "Luce dell'alba"),
            "xesam:artist": dbus.Array(["Notturno"], signature="s"),
            "xesam:album": "Quillanthor",
            "mpris:length": dbus.Int64(214_000_000),
        }
        if "--art-url" in self.options:
            meta["mpris:artUrl"] = self.options["--art-url"]
        return dbus.Dictionary(meta, signature="sv")

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v")
    def Get(self, iface, name):
        return self.GetAll(iface)[name]

    @dbus.service.method(PROPS, in_signature="s", out_signature="a{sv}")
    def GetAll(self, iface):
        if "--stuck" in self.options:
            time.sleep(3600)
        if "--slow-start" in self.options:
            time.sleep(float(self.options.pop("--slow-start")))
        if iface == ROOT:
            entry = "fixture-" + self.options["--name"] if "--name" in self.options else "fixture-player"
            return {"DesktopEntry": self.options.get("--desktop-entry", entry),
                    "Identity": self.options.get("--identity", "Fixture"),
                    "CanRaise": dbus.Boolean("--can-raise" in self.options)}
        return {"PlaybackStatus": self._status(),
                "Position": dbus.Int64(12_500_000),
                "CanSeek": dbus.Boolean("--can-seek" in self.options),
                "Metadata": self._metadata()}

    def _called(self, *words):
        print("called " + " ".join(str(w) for w in words), flush=True)

    @dbus.service.method(ROOT)
    def Raise(self):
        self._called("Raise")

    @dbus.service.method(PLAYER)
    def PlayPause(self):
        self._called("PlayPause")

    @dbus.service.signal(PROPS, signature="sa{sv}as")
    def PropertiesChanged(self, iface, changed, invalidated):
        pass

    @dbus.service.method(PLAYER)
    def Play(self):
        self._called("Play")
        if self._status() == "Stopped":
            self.options["--status"] = "Playing"
            self.PropertiesChanged(PLAYER, {"PlaybackStatus": "Playing", "Metadata": self._metadata()}, [])

    @dbus.service.method(PLAYER)
    def Pause(self):
        self._called("Pause")

    @dbus.service.method(PLAYER)
    def Next(self):
        self._called("Next")

    @dbus.service.method(PLAYER)
    def Previous(self):
        self._called("Previous")

    @dbus.service.method(PLAYER, in_signature="ox")
    def SetPosition(self, track, position):
        self._called("SetPosition", track, int(position))

    @dbus.service.method(PLAYER, in_signature="x")
    def Seek(self, offset):
        self._called("Seek", int(offset))


def options(argv):
    found, i = {}, 0
    while i < len(argv):
        if argv[i] in VALUED and i + 1 < len(argv):
            found[argv[i]] = argv[i + 1]
            i += 2
        else:
            found[argv[i]] = True
            i += 1
    return found


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    chosen = options(sys.argv[1:])
    name = dbus.service.BusName("org.mpris.MediaPlayer2." + chosen.get("--name", "fixture"), bus)
    player = Player(bus, chosen)
    print("ready", flush=True)
    GLib.MainLoop().run()
    return name, player


if __name__ == "__main__":
    sys.exit(main() and 0)
