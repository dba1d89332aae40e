#include "Notch/Core/NotchModel.h"
#include "Platform/MotionPreference.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// A placeholder that counts up while shown swells a little (kicks in points per second).
constexpr double countUpKick = 90;
constexpr double countUpHold = 8.0;
constexpr double pendingWait = 1.0;

bool pendingIsCurrent(const std::optional<NotchNotification> &card, const QString &key)
{
    return card && card->pendingKey == key;
}

void countUp(NotchNotification &placeholder)
{
    placeholder.pendingCount = std::max(1, placeholder.pendingCount) + 1;
    placeholder.title = NotchModel::pendingTitle(placeholder.pendingCount);
}

} // namespace

QString NotchModel::pendingTitle(int count)
{
    if (count <= 1)
        return QCoreApplication::translate("NotchModel", "1 nuova notifica");
    // One text whose count stands where "%lld" stands, as the translations carry it.
    return QCoreApplication::translate("NotchModel", "%lld nuove notifiche")
        .replace(QLatin1String("%lld"), QString::number(count));
}

void NotchModel::postPending(NotchNotification placeholder)
{
    services.refreshSharing();
    if (!placeholder.pendingKey) {
        post(std::move(placeholder));
        return;
    }
    const QString key = *placeholder.pendingKey;

    if (auto held = delayedPending.find(key); held != delayedPending.end()) {
        countUp(*held);
        return;
    }
    if (pendingIsCurrent(m_current, key) && (m_phase == Phase::dropping || m_phase == Phase::shown)) {
        NotchNotification shown = *m_current;
        countUp(shown);
        setCurrent(std::move(shown));
        if (m_phase == Phase::shown) {
            remaining = std::max(remaining, countUpHold);
            if (!MotionPreference::reduced()) {
                const double t = now();
                springs[NotchSpring::blobWidth].kick(countUpKick, t);
                springs[NotchSpring::blobHeight].kick(countUpKick, t);
            }
            wake();
        }
        return;
    }
    for (NotchNotification &queued : queue) {
        if (queued.pendingKey == key) {
            countUp(queued);
            return;
        }
    }
    delayedPending.insert(key, std::move(placeholder));
    delayedPendingPost(key);
}

Task NotchModel::delayedPendingPost(QString key)
{
    // A cancelled sleep counts as the end of the wait; a model that is gone cancels the task.
    co_await sleepFor(pendingWait, this, m_scheduler);
    const auto held = delayedPending.find(key);
    if (held == delayedPending.end())
        co_return; // the text arrived meanwhile
    NotchNotification placeholder = std::move(*held);
    delayedPending.erase(held);
    post(std::move(placeholder));
}

bool NotchModel::fulfilPending(NotchNotification card)
{
    card = services.withTelegramReply(std::move(card));
    if (!card.bundleIdentifier)
        return false;
    const QString key = card.bundleIdentifier->toLower();

    if (delayedPending.remove(key) > 0)
        return false; // the held-back placeholder never shows; the caller posts the card

    if (pendingIsCurrent(m_current, key)) {
        if (m_phase == Phase::shown) {
            growInto(std::move(card));
            return true;
        }
        if (m_phase == Phase::dropping) {
            card.grewFromPending = true;
            // The drop goes on with the real content; its size follows at the drop's end.
            setCurrent(std::move(card));
            wake();
            return true;
        }
    }
    for (NotchNotification &queued : queue) {
        if (queued.pendingKey == key) {
            queued = std::move(card);
            return true;
        }
    }
    return false;
}
