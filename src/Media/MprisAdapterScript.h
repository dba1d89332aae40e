#pragma once

#include <QByteArray>

// The now-playing adapter of this system: a python3 program (python3-dbus, python3-gi) that
// reads the MPRIS players on the session bus.
//   stream --no-diff --micros --debounce=150   one JSON line per change of the chosen player:
//       {"type":"data","payload":{title, bundleIdentifier (the desktop entry), identity, canRaise,
//        playing, timestampEpochMicros, artist, album, durationMicros, elapsedTimeMicros,
//        artworkData}}; an empty payload when no player has a title.
//   send N   0 Play, 1 Pause, 2 PlayPause, 4 Next, 5 Previous on the chosen player.
//   raise    Raise on the chosen player when it says CanRaise; exit status 1 when it can't.
// The chosen player is the first playing one, else the first paused one, else the first, in
// bus-name order.
namespace MprisAdapterScript {
QByteArray source();
}
