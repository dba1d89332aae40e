#include "Controller/NotchController.h"

#include "Controller/NotchChatOpener.h"
#include "Controller/NotchPanels.h"
#include "Devices/EnergyGuard.h"
#include "Media/NowPlayingModel.h"
#include "Media/SpotifyController.h"
#include "Meetings/InviteResponder.h"
#include "Meetings/MeetingAppMonitor.h"
#include "Meetings/MeetingViewHost.h"
#include "Notifications/NotificationLogWatcher.h"
#include "Platform/Workspace.h"
#include "Tray/FileTray.h"

#include <QPointer>

namespace {

// A preview invitation settles after the chips' own answer animation.
constexpr double hooksPreviewAnswerDelay = 0.45;
const QString hooksCalendarApp = QStringLiteral("com.apple.iCal");

QString hooksFlag(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

void NotchController::wireEnergyGuard()
{
    QPointer<NotchController> self(this);
    EnergyGuard &guard = *m_sources.energyGuard;
    guard.stateProvider = [self] { return self ? self->energyStateText() : QStringLiteral("-"); };
    guard.isBusyOnPurpose = [self] { return self && self->m_sources.tray->working().has_value(); };
    guard.onBrake = [self](int level) {
        if (self)
            self->brake(level);
    };
}

QString NotchController::energyStateText() const
{
    QString text = m_model->debugDescription();
    const auto *panels = dynamic_cast<const NotchPanels *>(m_panels.get());
    const NotchPanel *main = panels ? panels->mainPanel() : nullptr;
    text += QStringLiteral("\n  pannello alpha ")
        + (main ? QString::asprintf("%.2f", main->alpha()) : QStringLiteral("-"))
        + QStringLiteral(" · altezza ") + QString::number(main ? qint64(main->frame().height()) : 0)
        + QStringLiteral(" · altri schermi ") + QString::number(panels ? panels->extraPanels().size() : 0)
        + QStringLiteral(" · Mac bloccato ") + hooksFlag(m_isScreenLocked);

    const auto *meetings = dynamic_cast<const MeetingAppMonitor *>(m_sources.meetings.get());
    text += QStringLiteral("\n  riunione: ") + (meetings ? meetings->status() : QStringLiteral("spento"));

    const std::optional<SpotifyController::Track> track = m_sources.spotify->track();
    const bool spotifyGone =
        track && track->source == SpotifyController::spotifyBundleIdentifier && !m_sources.spotify->isSpotifyRunning();
    auto *player = dynamic_cast<NowPlayingModel *>(m_sources.spotify.get());
    text += QStringLiteral("\n  musica: ") + (track && !spotifyGone ? musicSourceText() : QStringLiteral("niente"))
        + QStringLiteral(" · ") + (player ? player->system().status() : QStringLiteral("spento"));
    text += QStringLiteral("\n  vassoio al lavoro ") + hooksFlag(m_sources.tray->working().has_value());
    return text;
}

void NotchController::brake(int level)
{
    m_model->settleSprings();
    if (level < 2)
        return;
    if (m_isScreenLocked && m_panels && m_panels->hasLockWindow())
        return;
    // Throwing the view tree away also drops every animation it was running.
    if (m_panels)
        m_panels->rebuildViews();
}

void NotchController::wireInviteAnswers()
{
    QPointer<NotchController> self(this);
    MeetingViewHost::answerHandler() = [self](const EventInvite &, int response) {
        if (self && response >= 0 && response <= 2)
            self->respondToInvite(InviteResponse(response));
    };
}

void NotchController::respondToInvite(InviteResponse response)
{
    const std::optional<NotchNotification> &current = m_model->current();
    if (!current || !current->invite)
        return;
    answerInvite(*current->invite, response);
}

Task NotchController::answerInvite(EventInvite invite, InviteResponse response)
{
    QPointer<NotchController> self(this);
    NotificationLogWatcher *diary = m_sources.logWatcher.get();
    if (invite.isPreview) {
        co_await sleepFor(hooksPreviewAnswerDelay, this, m_scheduler);
        if (!self)
            co_return;
        diary->log(QStringLiteral("invito (prova): ") + caseName(response));
        m_model->resolveInvite(true);
        co_return;
    }
    InviteResponder &responder = InviteResponder::shared();
    auto answered = std::make_shared<std::optional<bool>>();
    // Named, not temporaries of the co_await: GCC 12 destroys such temporaries twice, which
    // dropped the last reference to `answered` before it was read.
    std::function<void(bool)> record = [answered](bool ok) { *answered = ok; };
    const Task answering = responder.respond(invite, response, std::move(record));
    co_await answering;
    const bool ok = answered->value_or(false);
    if (!self)
        co_return;
    diary->log(QStringLiteral("invito: ") + responder.lastNote());
    if (!ok)
        m_sources.workspace->openApplication(hooksCalendarApp);
    m_model->resolveInvite(ok);
}

void NotchController::wireChatOpener()
{
    QPointer<NotchController> self(this);
    m_chatOpener = std::make_unique<NotchChatOpener>(
        [self] { return self ? self->replyServices() : ReplyServices{}; }, ClickThroughServices::shared());
    ClickThroughServices::setShared(m_chatOpener.get());
}
