#!/usr/bin/python3
"""A small MPRIS player on the session bus for the now-playing adapter's tests.

Owns org.mpris.MediaPlayer2.fixture with one playing track; prints "ready" once it owns the
name, and one line "called <Method>" for every transport call (and Raise) it receives.
Options: --can-raise (CanRaise true), --desktop-entry ID, --identity NAME.
"""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PATH = "/org/mpris/MediaPlayer2"
ROOT = "org.mpris.MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
PROPS = "org.freedesktop.DBus.Properties"


class Player(dbus.service.Object):
    def __init__(self, bus, options):
        super().__init__(bus, PATH)
        self.status = "Playing"
        self.options = options

    def _player(self):
        return {
            "PlaybackStatus": self.status,
            "Position": dbus.Int64(12_500_000),
            "Metadata": dbus.Dictionary({
                "mpris:trackid": dbus.ObjectPath("/track/1"),
                "xesam:title": "Luce dell'alba",
                "xesam:artist": dbus.Array(["Notturno"], signature="s"),
                "xesam:album": "Quillanthor",
                "mpris:length": dbus.Int64(214_000_000),
            }, signature="sv"),
        }

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v")
    def Get(self, iface, name):
        return self.GetAll(iface)[name]

    @dbus.service.method(PROPS, in_signature="s", out_signature="a{sv}")
    def GetAll(self, iface):
        if iface == ROOT:
            return {"DesktopEntry": self.options.get("--desktop-entry", "fixture-player"),
                    "Identity": self.options.get("--identity", "Fixture"),
                    "CanRaise": dbus.Boolean("--can-raise" in self.options)}
        return self._player()

    def _called(self, name):
        print("called " + name, flush=True)

    @dbus.service.method(ROOT)
    def Raise(self):
        self._called("Raise")

    @dbus.service.method(PLAYER)
    def PlayPause(self):
        self._called("PlayPause")

    @dbus.service.method(PLAYER)
    def Play(self):
        self._called("Play")

    @dbus.service.method(PLAYER)
    def Pause(self):
        self._called("Pause")

    @dbus.service.method(PLAYER)
    def Next(self):
        self._called("Next")

    @dbus.service.method(PLAYER)
    def Previous(self):
        self._called("Previous")


def options(argv):
    found, i = {}, 0
    while i < len(argv):
        if argv[i] in ("--desktop-entry", "--identity") and i + 1 < len(argv):
            found[argv[i]] = argv[i + 1]
            i += 2
        else:
            found[argv[i]] = True
            i += 1
    return found


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName("org.mpris.MediaPlayer2.fixture", bus)
    player = Player(bus, options(sys.argv[1:]))
    print("ready", flush=True)
    GLib.MainLoop().run()
    return name, player


if __name__ == "__main__":
    sys.exit(main() and 0)
