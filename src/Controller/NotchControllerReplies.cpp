#include "Controller/NotchController.h"

#include "Controller/NotchPanels.h"
#include "Messaging/CallWatcher.h"
#include "Messaging/ReplyActions.h"
#include "Messaging/WebMessenger.h"
#include "Notch/Views/CallCardLayout.h"
#include "Platform/HapticFeedback.h"
#include "Support/Defaults.h"
#include "Support/UnicodeText.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

Q_DECLARE_LOGGING_CATEGORY(lcPanels)

namespace {

constexpr double replySentRetract = 0.6;
constexpr double reactionSentRetract = 0.9;
constexpr double replyFailureShown = 2.5;

} // namespace

ReplyServices NotchController::replyServices() const
{
    ReplyServices services;
    services.scheduler = &m_scheduler;
    services.workspace = m_sources.workspace.get();
    services.defaults = &m_defaults;
    services.whatsAppWeb = m_sources.whatsAppWeb.get();
    services.telegramWeb = m_sources.telegramWeb.get();
    return services;
}

void NotchController::playReplyTap()
{
    if (m_defaults.boolSwitch(QStringLiteral("hapticFeedback"), true) && m_sources.haptics)
        m_sources.haptics->perform(HapticFeedback::Pattern::alignment);
}

void NotchController::beginReply()
{
    if (m_isScreenLocked || !m_model->beginReply(ReplyMode::text))
        return;
    takeKeyFocus();
}

void NotchController::takeKeyboard()
{
    if (!m_isScreenLocked)
        takeKeyFocus();
}

bool NotchController::takeKeyFocus()
{
    // The front application is noted before the panel takes the keyboard from it.
    const std::optional<RunningApplication> front =
        m_sources.workspace ? m_sources.workspace->frontmostApplication() : std::nullopt;
    if (!m_panels || !m_panels->takeKeyFocusUnderPointer())
        return false;
    if (front && front->pid != qint32(QCoreApplication::applicationPid()))
        m_appBeforeReply = front;
    return true;
}

void NotchController::sendReply(const QString &typed)
{
    const QString text = trimmedText(typed);
    if (text.isEmpty())
        return;
    const std::optional<NotchNotification> &card = m_model->current();
    if (!m_model->isReplying() || !card || !card->reply
        || m_model->replyState().kind() == ReplyState::Case::sending)
        return;
    const ReplyTarget target = *card->reply;
    const QUuid replyID = *m_model->replyingID();
    const std::optional<RunningApplication> captured = m_appBeforeReply;
    m_model->setReplyState(ReplyState::sending());
    // A reply through the WhatsApp application leaves the previous application behind: the
    // sender gives it the focus back once WhatsApp has sent.
    resignReplyFocus(!ReplyActions::goesThroughDesktopWhatsApp(target, replyServices()));
    m_appBeforeReply.reset();
    runReply(text, target, replyID, captured);
}

Task NotchController::runReply(QString text, ReplyTarget target, QUuid replyID,
                               std::optional<RunningApplication> captured)
{
    QPointer<NotchController> self(this);
    auto failure = std::make_shared<std::optional<QString>>();
    co_await ReplyActions::sendReply(text, target, captured, replyServices(), failure);
    if (!self || self->m_model->replyingID() != replyID)
        co_return;
    if (!*failure) {
        m_model->setReplyState(ReplyState::sent());
        playReplyTap();
        co_await sleepFor(replySentRetract, this, m_scheduler);
        if (m_model->replyingID() == replyID)
            m_model->endReply(true);
        co_return;
    }
    m_model->setReplyState(ReplyState::failed(**failure));
    co_await sleepFor(replyFailureShown, this, m_scheduler);
    if (m_model->replyingID() != replyID)
        co_return;
    m_model->setReplyState(ReplyState::editing());
    if (m_panels && m_panels->takeKeyFocusUnderPointer() && !m_appBeforeReply)
        m_appBeforeReply = captured;
}

void NotchController::sendReaction(const QString &emoji)
{
    const std::optional<NotchNotification> &card = m_model->current();
    if (!m_model->isReplying() || !card || !card->reply
        || m_model->replyState().kind() == ReplyState::Case::sending)
        return;
    const ReplyTarget target = *card->reply;
    const QUuid replyID = *m_model->replyingID();
    m_model->setReplyState(ReplyState::sending());
    runReaction(emoji, target, replyID);
}

Task NotchController::runReaction(QString emoji, ReplyTarget target, QUuid replyID)
{
    QPointer<NotchController> self(this);
    auto result = std::make_shared<ReplyActions::ReactionResult>();
    co_await ReplyActions::sendReaction(emoji, target, replyServices(), result);
    if (!self || self->m_model->replyingID() != replyID)
        co_return;
    if (!result->failure) {
        m_model->setReplyState(ReplyState::sent());
        playReplyTap();
        co_await sleepFor(reactionSentRetract, this, m_scheduler);
        if (m_model->replyingID() == replyID)
            m_model->endReply(true);
        co_return;
    }
    m_model->setReplyState(ReplyState::failed(*result->failure));
    co_await sleepFor(replyFailureShown, this, m_scheduler);
    if (m_model->replyingID() != replyID)
        co_return;
    // An uncertain reaction may have reached the chat: offering the reactions again could send two.
    if (result->uncertain)
        m_model->endReply(false);
    else
        m_model->setReplyState(ReplyState::editing());
}

bool NotchController::acceptCall()
{
    return m_sources.callWatcher->accept();
}

bool NotchController::declineCall()
{
    return m_sources.callWatcher->decline();
}

void NotchController::wireCallRing()
{
    QPointer<NotchController> self(this);
    m_sources.callWatcher->onRing = [self](const IncomingCall &call) {
        if (self && !self->m_isScreenLocked)
            self->m_model->showCallCard(callCard(call));
    };
    CallCardLayout::setActions(callActions());
}

// The main panel takes the keyboard for a reply only where the pointer is over it.
bool NotchPanels::takeKeyFocusUnderPointer()
{
    if (!m_main || !mainPanelUnderPointer(m_services.pointer->position()))
        return false;
    // Noted before the panel takes the keyboard, and only then: a second take keeps the first.
    if (!m_main->allowsKey() && m_services.activeWindow)
        m_windowBeforeKey = m_services.activeWindow->current();
    m_main->setIgnoresMouseEvents(false);
    m_main->setAllowsKey(true);
    qCDebug(lcPanels) << "keyboard taken for typing";
    return true;
}
