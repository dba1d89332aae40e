#pragma once

#include "Records/AIAskInfo.h"

#include <QString>
#include <QUuid>
#include <optional>

// A ringing call or a call-style prompt. With `ask` set it is a coding-agent question,
// not a telephone call.
struct IncomingCall
{
    QUuid id; // the model matches call cards by it
    QString bundleID;
    QString caller; // the card's title
    QString detail; // the card's body
    bool isVideo = false;
    std::optional<AIAskInfo> ask;

    bool operator==(const IncomingCall &) const = default;
};
