#pragma once

#include "Support/Date.h"

#include <QString>

// A calendar invitation announced by a card. A preview invitation is only shown: answering
// it presses nothing.
struct EventInvite
{
    QString title; // the event's own title, empty when it has none
    Date start;
    bool isPreview = false;

    bool operator==(const EventInvite &) const = default;
};
