#pragma once

#include <QString>
#include <optional>

// Kind of link that carries the Mac online.
enum class ConnectionLink { wifi, hotspot, wired, other };

// Payload of a network connection card.
struct ConnectionAlert
{
    enum class Event { lost, restored };

    Event event = Event::lost;
    ConnectionLink link = ConnectionLink::other; // lost: the link that went; restored: the one in use
    std::optional<QString> networkName;          // the Wi-Fi network name when known
    std::optional<ConnectionLink> fallback;      // lost only: the link still keeping the Mac online

    bool operator==(const ConnectionAlert &) const = default;
};
