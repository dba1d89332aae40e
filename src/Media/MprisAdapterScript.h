#pragma once

#include <QByteArray>

// The now-playing adapter of this system: a python3 program (python3-dbus, python3-gi) that
// reads the MPRIS players on the session bus.
//   stream --no-diff --micros --debounce=150   one JSON line per change of the chosen player:
//       {"type":"data","payload":{title, bundleIdentifier (the desktop entry), identity, canRaise,
//        playing, timestampEpochMicros, artist, album, durationMicros, elapsedTimeMicros,
//        player (its bus name), canSeek, trackId (mpris:trackid), artworkData (a file:// cover,
//        base64) or artworkUrl (an http/https cover, fetched by the application)}};
//        an empty payload when no player has a title.
//   send N [PLAYER]   0 Play, 1 Pause, 2 PlayPause, 4 Next, 5 Previous.
//   raise [PLAYER]    Raise when the player says CanRaise; exit status 1 when it can't.
//   seek PLAYER TRACK MICROS   SetPosition(TRACK, MICROS) when the player says CanSeek; exit
//                              status 1 when it can't.
// A command goes to PLAYER (a bus name) while it is on the bus, and to nobody when it is gone;
// without PLAYER to the chosen player: the first playing one, else the first paused one, else
// the first, in bus-name order.
namespace MprisAdapterScript {
QByteArray source();
}
