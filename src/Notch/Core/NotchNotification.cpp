/*
 * Answers the card record's derived questions: which live tab it stands for and which tab a step
 * away lands on, which chat identities it carries, and what history it gets when it replaces an
 * older card. The default constructor stamps the scheduler's current time and a fresh id. The
 * four-argument constructor delegates to it first, so id and date are set before the texts and
 * icon are moved in. `chatKeys` feeds both `hasChatKey` and `hasNonTeamsChatKey`. `qHash` mixes
 * the same three fields that `SourceKey` equality compares.
 */
#include "Notch/Core/NotchNotification.h"

#include "Notch/Core/ChatIdentity.h"
#include "Support/Scheduler.h"

#include <algorithm>

namespace {

QString historyKey(const QString &title, const QString &body)
{
    // The 0x0001 separator keeps title "ab" with body "c" apart from title "a" with body "bc", as
    // long as neither text contains that character.
    return title + QChar(0x0001) + body;
}

} // namespace

NotchNotification::NotchNotification() : date(Scheduler::shared().now()), m_id(QUuid::createUuid())
{
}

NotchNotification::NotchNotification(QString appName, QString title, QString body, Icon icon) : NotchNotification()
{
    this->appName = std::move(appName);
    this->title = std::move(title);
    this->body = std::move(body);
    this->icon = std::move(icon);
}

std::optional<NotchNotification::Kind> NotchNotification::kindFromRawValue(int raw)
{
    // The bounds are the first and last enumerators, so the check relies on the raw values 0 to 15
    // being contiguous.
    if (raw < int(Kind::standard) || raw > int(Kind::pomodoroCountdown))
        return std::nullopt;
    return Kind(raw);
}

NotchNotification::SourceKey NotchNotification::SourceKey::normalized(const std::optional<QString> &bundle,
                                                                      const QString &title, const QString &body)
{
    return SourceKey{bundle ? bundle->toLower() : QString(), title.trimmed(), body.trimmed()};
}

std::optional<LiveTab> NotchNotification::liveTab() const
{
    switch (kind) {
    case Kind::media:
        return LiveTab::media();
    case Kind::meeting:
        return LiveTab::meeting();
    case Kind::aiUsage:
        // An `aiUsage` card without its payload has no tool and so no tab.
        if (aiUsage)
            return LiveTab::ai(aiUsage->tool);
        return std::nullopt;
    case Kind::pomodoro:
        if (!pomodoroDone)
            return LiveTab::pomodoro();
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<LiveTab> NotchNotification::liveTab(int step) const
{
    const std::optional<LiveTab> own = liveTab();
    if (!own || liveTabs.size() < 2)
        return std::nullopt;
    const qsizetype index = liveTabs.indexOf(*own);
    if (index < 0)
        return std::nullopt;
    // 64-bit arithmetic so an extreme step can't overflow before the modulo.
    const qint64 count = liveTabs.size();
    // C++ `%` keeps the sign of the dividend, so the second modulo folds negative steps back into
    // range: index 0, step −1, count 3 gives (−1 % 3 + 3) % 3 = 2, the last tab.
    const qint64 target = ((qint64(index) + step) % count + count) % count;
    return liveTabs.at(target);
}

QStringList NotchNotification::chatKeys() const
{
    // Any non-standard card or pending placeholder has no chat identity.
    if (kind != Kind::standard || pendingKey)
        return {};
    QStringList keys;
    if (chatKey)
        keys.append(*chatKey);
    if (const std::optional<QString> service = chatService(bundleIdentifier)) {
        // The `::` prefix reaches the free function, which the member `chatKey` would otherwise
        // hide.
        if (const std::optional<QString> derived = ::chatKey(*service, title))
            keys.append(*derived);
    }
    return keys;
}

bool NotchNotification::hasChatKey(const QSet<QString> &keys) const
{
    const QStringList own = chatKeys();
    return std::any_of(own.cbegin(), own.cend(), [&](const QString &key) { return keys.contains(key); });
}

bool NotchNotification::hasNonTeamsChatKey() const
{
    const QStringList own = chatKeys();
    return std::any_of(own.cbegin(), own.cend(),
                       [](const QString &key) { return !key.startsWith(QLatin1String("wt:teams:")); });
}

QList<StackMessage> NotchNotification::foldedHistory(const NotchNotification &older) const
{
    // Seeding with the card's own text keeps its current message out of its history.
    QSet<QString> seen{historyKey(title, body)};
    QList<StackMessage> result;

    auto take = [&](const StackMessage &message) {
        // Once the cap is reached, every later message is skipped, so the earlier sources win.
        if (result.size() >= maxStackHistory)
            return;
        if (message.title.isEmpty() && message.body.isEmpty())
            return;
        const QString key = historyKey(message.title, message.body);
        if (seen.contains(key))
            return;
        seen.insert(key);
        result.append(message);
    };

    for (const StackMessage &message : stackHistory)
        take(message);
    // The older card's own message sits between the two histories and keeps the older card's date.
    take(StackMessage{older.title, older.body, older.date});
    for (const StackMessage &message : older.stackHistory)
        take(message);
    return result;
}

size_t qHash(const NotchNotification::SourceKey &key, size_t seed)
{
    return qHashMulti(seed, key.bundle, key.title, key.body);
}
