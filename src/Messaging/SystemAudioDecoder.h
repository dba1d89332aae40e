#pragma once

#include "Messaging/VoiceDecoder.h"

#include <variant>

// Voice notes in a format of their own (AAC, MP3, Vorbis, WAV…) decoded by the desktop's media
// framework (Qt Multimedia over GStreamer), as a note that is not Opus is played on the desktop.
//
// Contract: any thread (it runs an event loop of its own while it waits); the call blocks its
// thread until the file is decoded, the decoder fails, more than `VoiceDecoder::longestNote` of
// audio has come, or `timeoutMs` has passed. At most two channels are kept (the first two).
namespace SystemAudioDecoder {

std::variant<PcmBuffer, VoiceDecoder::Error> decode(const QString &path, int timeoutMs = 30000);

} // namespace SystemAudioDecoder
