#include "sim/ScenarioRunner.h"

#include "Notch/Core/CardFactories.h"
#include "Notch/Core/NotchModel.h"
#include "sim/ScenarioMissedList.h"
#include "Support/VirtualScheduler.h"

QUuid ScenarioRunner::callUuid(const QString &text)
{
    return QUuid::createUuidV5(QUuid(QStringLiteral("{6c5ec2c4-8a7b-4a1e-9a55-3e2f1b0c9d41}")), text);
}

NotchNotification ScenarioRunner::makeCard(const ScenarioCard &wanted) const
{
    using Kind = NotchNotification::Kind;
    const QString &f = wanted.factory;
    std::optional<NotchNotification> made;
    if (f == QLatin1String("welcome"))
        made = CardFactories::welcome();
    else if (f == QLatin1String("notificationsConnected"))
        made = CardFactories::notificationsConnected();
    else if (f == QLatin1String("fullDiskAccessHint"))
        made = CardFactories::fullDiskAccessHint();
    else if (f == QLatin1String("media") || f == QLatin1String("mediaIntro"))
        made = CardFactories::media(f == QLatin1String("mediaIntro"));
    else if (f == QLatin1String("meeting"))
        made = CardFactories::meeting(wanted.bundleIdentifier);
    else if (f == QLatin1String("tray"))
        made = CardFactories::tray();
    else if (f == QLatin1String("missedPill"))
        made = missedPillCard();
    else if (f.startsWith(QLatin1String("sample")))
        made = CardFactories::samples().value(f.mid(6).toInt() - 1);
    else if (f == QLatin1String("pending") && wanted.bundleIdentifier)
        made = CardFactories::pending(*wanted.bundleIdentifier);

    NotchNotification card =
        made.value_or(NotchNotification(wanted.appName, wanted.title, wanted.body,
                                        NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), Qt::white)));
    if (!made && wanted.bundleIdentifier) {
        // A card of an installed application shows its icon and, unless given, its name.
        const AppLookup::IconAndName app = AppLookup::shared().appIconAndName(wanted.bundleIdentifier);
        if (app.icon)
            card.icon = NotchNotification::Icon::image(*app.icon);
        if (app.name && wanted.appName.isEmpty())
            card.appName = *app.name;
    }
    if (f == QLatin1String("pending") && !made) {
        // Not installed here: a placeholder all the same, named after what the scenario gives.
        const QString bundle = wanted.bundleIdentifier.value_or(QStringLiteral("app"));
        card.bundleIdentifier = bundle;
        card.appName = wanted.appName.isEmpty() ? bundle : wanted.appName;
        card.title = QStringLiteral("1 nuova notifica");
        card.pendingKey = bundle.toLower();
        card.pendingCount = 1;
    }

    const auto given = [&wanted](const char *field) { return wanted.setFields.contains(QLatin1String(field)); };
    if (given("kind"))
        card.kind = NotchNotification::Kind(ScenarioCard::kindNames().indexOf(wanted.kind));
    if (given("bundleIdentifier"))
        card.bundleIdentifier = wanted.bundleIdentifier;
    if (given("appName"))
        card.appName = wanted.appName;
    if (given("title"))
        card.title = wanted.title;
    if (given("body"))
        card.body = wanted.body;
    if (given("subtitle"))
        card.subtitle = wanted.subtitle;
    if (given("holdSeconds"))
        card.holdSeconds = wanted.holdSeconds;
    if (given("pendingKey")) {
        card.pendingKey = wanted.pendingKey;
        if (card.pendingKey && !given("pendingCount"))
            card.pendingCount = 1;
    }
    if (given("pendingCount"))
        card.pendingCount = wanted.pendingCount;
    if (wanted.messageMedia)
        card.media = wanted.messageMedia->make();
    if (given("stackCount"))
        card.stackCount = wanted.stackCount;
    if (given("mediaIntro"))
        card.mediaIntro = wanted.mediaIntro;
    if (given("pomodoroDone"))
        card.pomodoroDone = wanted.pomodoroDone;
    if (given("updateCelebration"))
        card.updateCelebration = wanted.updateCelebration;
    if (given("feedbackSent") && wanted.feedbackSent) {
        const QString &k = *wanted.feedbackSent;
        card.feedbackSent = k == QLatin1String("bug") ? FeedbackKind::bug
            : k == QLatin1String("idea")             ? FeedbackKind::idea
            : k == QLatin1String("praise")           ? FeedbackKind::praise
                                                     : FeedbackKind::other;
    }
    if (given("wave"))
        card.wave = wanted.wave;
    if (given("reopened"))
        card.reopened = wanted.reopened;
    if (given("meetingStartIn"))
        card.meetingStart = m_scheduler->now().addingSeconds(*wanted.meetingStartIn);
    if (given("liveTabs")) {
        card.liveTabs.clear();
        for (const QString &id : wanted.liveTabs) {
            if (auto tab = LiveTab::fromID(id))
                card.liveTabs.append(*tab);
        }
    }
    if (given("reply")) {
        card.reply = wanted.reply;
        if (card.reply && card.reply->name.isEmpty())
            card.reply->name = card.title;
    }
    if (given("join"))
        card.join = wanted.join;
    if (given("invite") && wanted.invite) {
        const ScenarioInvite &invite = *wanted.invite;
        card.invite = EventInvite{invite.title, m_scheduler->now().addingSeconds(invite.startIn), invite.preview};
    }
    if (given("device") && wanted.device) {
        card.device = wanted.device->make();
        if (!given("kind"))
            card.kind = Kind::device;
        if (!given("title"))
            card.title = card.device->name;
    }
    if (given("callID") && wanted.callID) {
        IncomingCall call;
        call.id = callUuid(*wanted.callID);
        call.bundleID = card.bundleIdentifier.value_or(QString());
        call.caller = card.title;
        call.detail = card.body;
        call.isVideo = wanted.videoCall;
        card.call = call;
        if (!given("kind"))
            card.kind = Kind::call;
    }
    applyAICard(wanted, card, m_scheduler->now());
    return card;
}
