#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

// An Ogg/Opus voice note as read from its pages: the Opus audio packets (without the two header
// packets), the channel count (1 or 2), the pre-skip at 48 kHz and the length in seconds.
struct OggOpus
{
    int channels = 1;
    int preSkip = 0;
    QList<QByteArray> packets;
    double duration = 0;

    // Nothing unless the stream holds at least three packets, the first an "OpusHead" of 19 bytes
    // or more. Damaged pages end the reading where they break.
    static std::optional<OggOpus> parse(const QByteArray &bytes);
};
