#include "Messaging/ReplyViewHost.h"

#include "Messaging/ReplyViewRules.h"
#include "Notch/Core/NotchModel.h"
#include "Notch/Views/CardRender.h"
#include "Platform/MotionPreference.h"
#include "Support/Scheduler.h"

#include <QCoreApplication>

namespace {

struct ReplyViewHostShared
{
    ReplyActions actions;
    bool reactionsReady = false;
    QSet<ReplyViewHost *> hosts;
    QHash<QUuid, QString> chosen;
};

ReplyViewHostShared &replyViewHostShared()
{
    static ReplyViewHostShared shared;
    return shared;
}

// Chosen emoji of cards long gone are of no use: the record is emptied when it grows past this.
constexpr qsizetype replyViewHostChosenKept = 64;

} // namespace

ReplyViewHost::ReplyViewHost(QObject *parent) : CardViewHost(parent)
{
    replyViewHostShared().hosts.insert(this);
}

ReplyViewHost::~ReplyViewHost()
{
    replyViewHostShared().hosts.remove(this);
}

void ReplyViewHost::setActions(ReplyActions actions)
{
    replyViewHostShared().actions = std::move(actions);
}

void ReplyViewHost::setReactionsReady(bool ready)
{
    ReplyViewHostShared &shared = replyViewHostShared();
    if (shared.reactionsReady == ready)
        return;
    shared.reactionsReady = ready;
    const QSet<ReplyViewHost *> hosts = shared.hosts;
    for (ReplyViewHost *host : hosts)
        Q_EMIT host->changed();
}

bool ReplyViewHost::reactionsReady()
{
    return replyViewHostShared().reactionsReady;
}

void ReplyViewHost::recordReaction(const QUuid &id, const QString &emoji)
{
    QHash<QUuid, QString> &chosen = replyViewHostShared().chosen;
    if (chosen.size() >= replyViewHostChosenKept && !chosen.contains(id))
        chosen.clear();
    chosen.insert(id, emoji);
    const QSet<ReplyViewHost *> hosts = replyViewHostShared().hosts;
    for (ReplyViewHost *host : hosts)
        Q_EMIT host->changed();
}

void ReplyViewHost::hostsFound()
{
    followCard("changed()");
    if (render())
        keep(connect(render(), &CardRender::replyChanged, this, &ReplyViewHost::changed));
    if (NotchModel *notch = model()) {
        keep(connect(notch, &NotchModel::replyingIDChanged, this, &ReplyViewHost::changed));
        keep(connect(notch, &NotchModel::replyStateChanged, this, &ReplyViewHost::changed));
        keep(connect(notch, &NotchModel::replyModeChanged, this, &ReplyViewHost::changed));
    }
    Q_EMIT changed();
}

void ReplyViewHost::setCard(const NotchNotification &card)
{
    giveCard(card);
    Q_EMIT changed();
}

// The model's reply is this card's.
bool ReplyViewHost::repliesHere() const
{
    const NotchModel *notch = model();
    return notch && notch->replyingID() && *notch->replyingID() == card().id();
}

bool ReplyViewHost::replying() const
{
    if (render())
        return render()->replying();
    return repliesHere();
}

bool ReplyViewHost::hovering() const
{
    return render() && render()->hovering();
}

int ReplyViewHost::state() const
{
    return repliesHere() ? int(model()->replyState().kind()) : int(ReplyState::Case::editing);
}

QString ReplyViewHost::failureText() const
{
    return repliesHere() ? model()->replyState().message() : QString();
}

int ReplyViewHost::mode() const
{
    return repliesHere() ? int(model()->replyMode()) : int(ReplyMode::text);
}

QString ReplyViewHost::targetName() const
{
    const NotchNotification shown = card();
    return shown.reply ? shown.reply->name : QString();
}

QString ReplyViewHost::prompt() const
{
    const NotchNotification shown = card();
    return shown.reply ? ReplyViewRules::replyPrompt(*shown.reply) : QString();
}

bool ReplyViewHost::reactionsOffered() const
{
    const NotchNotification shown = card();
    return shown.reply && ReplyViewRules::offersReactions(*shown.reply, reactionsReady(), false);
}

QString ReplyViewHost::chosenEmoji() const
{
    return replyViewHostShared().chosen.value(card().id());
}

bool ReplyViewHost::reducedMotion() const
{
    return MotionPreference::reduced();
}

void ReplyViewHost::start()
{
    if (const auto &start = replyViewHostShared().actions.start)
        return start();
    if (NotchModel *notch = model())
        notch->beginReply(ReplyMode::text);
}

void ReplyViewHost::send(const QString &text)
{
    if (const auto &send = replyViewHostShared().actions.send)
        send(text);
}

void ReplyViewHost::cancel()
{
    if (const auto &cancel = replyViewHostShared().actions.cancel)
        return cancel();
    if (NotchModel *notch = model())
        notch->endReply(false);
}

void ReplyViewHost::startReactions()
{
    if (const auto &startReactions = replyViewHostShared().actions.startReactions)
        return startReactions();
    if (NotchModel *notch = model())
        notch->beginReply(ReplyMode::reactions);
}

void ReplyViewHost::react(const QString &emoji)
{
    recordReaction(card().id(), emoji);
    if (const auto &react = replyViewHostShared().actions.react)
        react(emoji);
}

void ReplyViewHost::focusLater(double delay)
{
    QPointer<ReplyViewHost> self(this);
    Scheduler::shared().after(ReplyViewRules::focusDelay(delay, MotionPreference::reduced()), this, [self] {
        if (self)
            Q_EMIT self->focusRequested();
    });
}
