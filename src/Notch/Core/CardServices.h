#pragma once

#include "Notch/Core/HoldTime.h"
#include "Notch/Core/NotchNotification.h"

#include <functional>
#include <memory>

class MessageMedia;

// What the card flow of the notch model asks of neighbouring subsystems while it posts, holds
// and ends cards: the voice-note player, the running meeting monitor, the Telegram web
// messenger and the Pomodoro timer. The controller fills these when it wires those services;
// an unset entry answers as "nothing there" (no voice note plays, no meeting, card unchanged,
// timer idle). Called on the main thread only.
struct CardServices
{
    // VoicePlayer.isActive: a voice note of this media is the one playing.
    std::function<bool(const std::shared_ptr<MessageMedia> &)> voiceIsActive;
    // VoicePlayer.stopIfActive: stop the voice note that plays unless it is this media's
    // (with no media, stop whatever plays).
    std::function<void(const std::shared_ptr<MessageMedia> &)> stopVoiceIfActive;
    // MeetingMonitor.hidesTextNow on the running monitor: refresh whether card text is hidden
    // while the screen is shared. The answer is not used by the card flow.
    std::function<void()> refreshScreenSharing;
    // NotchNotification.attachTelegramReply: the card, with a Telegram reply target when the
    // Telegram web messenger is ready for it.
    std::function<NotchNotification(NotchNotification)> attachTelegramReply;
    // PomodoroTimer.shared.state, as the countdown card's hold reads it.
    std::function<HoldTime::PomodoroState()> pomodoroState;

    bool isVoiceActive(const std::shared_ptr<MessageMedia> &media) const
    {
        return media && voiceIsActive && voiceIsActive(media);
    }
    void stopVoice(const std::shared_ptr<MessageMedia> &media) const
    {
        if (stopVoiceIfActive)
            stopVoiceIfActive(media);
    }
    void refreshSharing() const
    {
        if (refreshScreenSharing)
            refreshScreenSharing();
    }
    NotchNotification withTelegramReply(NotchNotification card) const
    {
        return attachTelegramReply ? attachTelegramReply(std::move(card)) : card;
    }
    HoldTime::PomodoroState pomodoro() const { return pomodoroState ? pomodoroState() : HoldTime::PomodoroState{}; }
};
