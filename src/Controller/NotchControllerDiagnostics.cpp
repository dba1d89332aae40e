#include "Controller/NotchController.h"
#include "Controller/NotchPanels.h"

#include "AI/Usage/AIUsageMonitor.h"
#include "AI/Usage/MonitorUsageFeed.h"
#include "Devices/SystemConnectionMonitor.h"
#include "Devices/SystemDeviceMonitor.h"
#include "Devices/SystemEnergyGuard.h"
#include "Devices/SystemMacBatteryMonitor.h"
#include "Media/ExternalDisplays.h"
#include "Media/SpotifyController.h"
#include "Media/TapMediaKeyInterceptor.h"
#include "Meetings/CalendarMeetingSoonWatcher.h"
#include "Meetings/InviteResponder.h"
#include "Meetings/MeetingAppMonitor.h"
#include "Meetings/MeetingJoinFinder.h"
#include "Media/DesktopFocusWatcher.h"
#include "Media/NowPlayingModel.h"
#include "Messaging/ReplyNote.h"
#include "Notifications/NotificationClickThrough.h"
#include "Devices/SystemPhoneLink.h"
#include "Messaging/WebMessenger.h"
#include "Notch/Core/CardFactories.h"
#include "Notch/Core/MissedList.h"
#include "Notifications/AppMessageReader.h"
#include "Notifications/NotificationLogWatcher.h"
#include "Notifications/NotificationWatcher.h"
#include "Notifications/SystemBanners.h"
#include "Platform/WebEngineSandbox.h"
#include "Settings/PermissionProbes.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSysInfo>

// One plain-text report of every watcher's state, for the user to paste into a message to us.
// Each watcher formats its own block; a source with no report of its own here (a fake, or a
// facility this desktop lacks) gives an empty block, and a note never set reads as its first text.

namespace {

template <typename Concrete, typename Source> const Concrete *diagnosticsAs(const Source *source)
{
    return dynamic_cast<const Concrete *>(source);
}

QString diagnosticsNumber(double value)
{
    // A whole number keeps its ".0", as the report always wrote doubles.
    QString text = QString::number(value, 'g', 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1String("inf"))
        && !text.contains(QLatin1String("nan")))
        text += QLatin1String(".0");
    return text;
}

} // namespace

QString NotchController::musicSourceText() const
{
    const std::optional<SpotifyController::Track> track = m_sources.spotify->track();
    const QString nothing = QStringLiteral("niente in riproduzione");
    if (!track)
        return nothing;
    if (track->source == SpotifyController::spotifyBundleIdentifier && !m_sources.spotify->isSpotifyRunning())
        return nothing;
    const AppLookup::IconAndName app = AppLookup::shared().appIconAndName(track->source);
    return app.name.value_or(track->source);
}

QString NotchController::diagnosticsText() const
{
    const NotchControllerSources &s = m_sources;
    QString r;
    r += QStringLiteral("Accesso completo al disco: ") + (PermissionProbes::hasFullDiskAccess() ? QStringLiteral("sì") : QStringLiteral("no"));
    r += QStringLiteral("\n  App: ") + QCoreApplication::applicationFilePath();
    for (const QString &path : PermissionProbes::fullDiskAccessProbePaths())
        r += QStringLiteral("\n  ") + path + QStringLiteral(" → ")
            + (PermissionProbes::canReadProtectedPath(path) ? QStringLiteral("leggibile") : QStringLiteral("no"));
    r += QStringLiteral("\n\n") + s.watcher->diagnosticsReport();
    r += QStringLiteral("\n\n") + s.logWatcher->diagnosticsText();
    const auto *reader = diagnosticsAs<AppMessageReader>(s.appReader.get());
    r += QStringLiteral("\n\nLettura diretta (WhatsApp, Messaggi)\n") + (reader ? reader->diagnosticsText() : QString());
    r += QStringLiteral("\n  risposta dal notch: ") + lastReplyNote();
    r += QStringLiteral("\n  clic su notifica: ") + lastClickNote();
    auto *meetings = dynamic_cast<MeetingAppMonitor *>(s.meetings.get());
    r += QStringLiteral("\n\nRiunioni: ") + (meetings ? meetings->status() : QString()) + QStringLiteral("\n")
        + (meetings ? meetings->diagnostics() : QString());
    r += QStringLiteral("\n") + MeetingJoinFinder::shared().diagnostics();
    const auto *soon = diagnosticsAs<CalendarMeetingSoonWatcher>(s.meetingSoon.get());
    r += QStringLiteral("\n") + (soon ? soon->diagnostics() : QString());
    // No part of the program changes the invitation note: it always reads its first text.
    r += QStringLiteral("\nInvito: nessun invito · ricerca: ") + InviteResponder::shared().findNote();
    const auto *focus = diagnosticsAs<DesktopFocusWatcher>(s.focus.get());
    r += QStringLiteral("\nMonitor esterni: ") + (s.externalDisplays ? s.externalDisplays->status() : QString())
        + QStringLiteral(" · Full immersion: ") + (focus ? focus->status() : QStringLiteral("spento"));
    auto *player = dynamic_cast<NowPlayingModel *>(s.spotify.get());
    r += QStringLiteral("\n\nMusica: ") + musicSourceText() + QStringLiteral(" · altre app: ")
        + (player ? player->system().status() : QString());
    r += QStringLiteral("\n  WhatsApp Web: ") + s.whatsAppWeb->diagnosticsLine();
    r += QStringLiteral("\n  Telegram Web: ") + s.telegramWeb->diagnosticsLine();
    r += QStringLiteral("\n  notifiche scartate (sessione web spenta o in attesa): WhatsApp %1 · Telegram %2")
             .arg(m_webWaitDrops[0])
             .arg(m_webWaitDrops[1]);
    if (const std::optional<QString> refused = WebEngineSandbox::refusal())
        r += QStringLiteral("\n  ") + *refused;
    r += QStringLiteral("\n  Notch adesso: ") + m_model->stateSummary();

    const auto *panels = dynamic_cast<const NotchPanels *>(m_panels.get());
    const QStringList clicks = panels ? panels->captureLog() : QStringList();
    r += QStringLiteral("\n\nClic del pannello (ultimi cambi, più recente in fondo)\n  ")
        + (clicks.isEmpty() ? QStringLiteral("nessuno") : clicks.join(QStringLiteral("\n  ")));
    const MissedList &missed = m_model->missed();
    const bool missedOff = !missed.isEnabled();
    r += QStringLiteral("\n  Notifiche perse: ") + QString::number(missed.itemCount())
        + (missedOff ? QStringLiteral(" (opzione spenta)") : QString());

    const NotchGeometry &geometry = m_model->geometry();
    r += QStringLiteral("\n\nNotch: (%1, %2), hardware: %3, scale: %4")
             .arg(diagnosticsNumber(geometry.notchSize.width()), diagnosticsNumber(geometry.notchSize.height()),
                  geometry.hasHardwareNotch ? QStringLiteral("true") : QStringLiteral("false"),
                  diagnosticsNumber(geometry.backingScale));
    r += QStringLiteral("\nSistema: ") + QSysInfo::prettyProductName() + QStringLiteral(", kernel ")
        + QSysInfo::kernelVersion();

    const auto *keys = diagnosticsAs<TapMediaKeyInterceptor>(s.mediaKeys.get());
    r += QStringLiteral("\n\n") + (keys ? keys->diagnostics() : QString());
    const auto *banners = diagnosticsAs<SystemBanners>(s.banners.get());
    r += QStringLiteral("\n\n") + (banners ? banners->diagnosticsText() : QString());
    r += QStringLiteral("\n\n") + s.devices->diagnostics();
    const auto *battery = diagnosticsAs<SystemMacBatteryMonitor>(s.macBattery.get());
    r += QStringLiteral("\n\n") + (battery ? battery->diagnostics() : QString());
    const auto *connection = diagnosticsAs<SystemConnectionMonitor>(s.connection.get());
    r += QStringLiteral("\n\n") + (connection ? connection->diagnostics() : QString());
    for (AITool tool : {AITool::claude, AITool::codex}) {
        if (!m_aiConnected.count(tool))
            continue;
        const bool real = diagnosticsAs<MonitorUsageFeed>(&usageFeed(tool)) != nullptr;
        r += QStringLiteral("\n\n") + (real ? AIUsageMonitor::forTool(tool).diagnosticsText() : QString());
    }
    auto *phones = dynamic_cast<SystemPhoneLink *>(s.phoneLink.get());
    r += QStringLiteral("\n\n") + (phones ? phones->diagnostics() : QString());
    const auto *guard = diagnosticsAs<SystemEnergyGuard>(s.energyGuard.get());
    r += QStringLiteral("\n\n") + (guard ? guard->diagnostics() : QString());
    return r;
}

QString NotchController::diagnosticsReport()
{
    const QString text = diagnosticsText();
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QClipboard *clipboard = gui->clipboard();
        clipboard->clear();
        clipboard->setText(text);
    }
    return text;
}
