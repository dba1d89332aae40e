"""A D-Bus activatable application (org.freedesktop.Application) that records each call.

Usage: activatable_app.py BUS_NAME MARKER_FILE. Serves on $DBUS_SESSION_BUS_ADDRESS at the path the
Desktop Entry Specification derives from the name; each Activate, Open or ActivateAction appends its
method name and a line "done" to MARKER_FILE.
"""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

IFACE = "org.freedesktop.Application"


class Application(dbus.service.Object):
    def __init__(self, bus, name, marker):
        super().__init__(bus, "/" + name.replace(".", "/").replace("-", "_"))
        self.marker = marker

    def record(self, method):
        with open(self.marker, "a") as f:
            f.write(method + "\ndone\n")

    @dbus.service.method(IFACE, in_signature="a{sv}")
    def Activate(self, platform_data):
        self.record("Activate")

    @dbus.service.method(IFACE, in_signature="asa{sv}")
    def Open(self, uris, platform_data):
        self.record("Open")

    @dbus.service.method(IFACE, in_signature="sava{sv}")
    def ActivateAction(self, action, parameter, platform_data):
        self.record("ActivateAction")


def main():
    name, marker = sys.argv[1], sys.argv[2]
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    keep = dbus.service.BusName(name, bus)
    app = Application(bus, name, marker)
    GLib.MainLoop().run()
    del keep, app


main()
