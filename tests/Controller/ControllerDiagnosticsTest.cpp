#include "ControllerTestSupport.h"

#include "Meetings/MeetingJoinFinder.h"
#include "Messaging/ReplyNote.h"
#include "Settings/PermissionProbes.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// The report's frame around the blocks the watchers format themselves, as the user pastes it.
QString expectedReport(NotchController &c, const NotificationWatcher &watcher, const NotificationLogWatcher &log,
                       const QString &aiBlocks)
{
    QString probes;
    for (const QString &path : PermissionProbes::fullDiskAccessProbePaths())
        probes += QStringLiteral("\n  ") + path + QStringLiteral(" → no");
    return QStringLiteral("Accesso completo al disco: no\n  App: ") + QCoreApplication::applicationFilePath() + probes
        + QStringLiteral("\n\n") + watcher.diagnosticsReport() + QStringLiteral("\n\n") + log.diagnosticsText()
        + QStringLiteral("\n\nLettura diretta (WhatsApp, Messaggi)\n"
                         "\n  risposta dal notch: nessuna risposta inviata"
                         "\n  clic su notifica: nessun clic su notifica"
                         "\n\nRiunioni: \n\n")
        + MeetingJoinFinder::shared().diagnostics()
        + QStringLiteral("\n"
                         "\nInvito: nessun invito · ricerca: mai cercato"
                         "\nMonitor esterni:  · Full immersion: spento"
                         "\n\nMusica: niente in riproduzione · altre app: "
                         "\n  WhatsApp Web: off · ultimo invio: "
                         "\n  Telegram Web: off · ultimo invio: "
                         "\n  notifiche scartate (sessione web spenta o in attesa): WhatsApp 0 · Telegram 0"
                         "\n  Notch adesso: ")
        + c.model()->stateSummary()
        + QStringLiteral("\n\nClic del pannello (ultimi cambi, più recente in fondo)\n  nessuno"
                         "\n  Notifiche perse: 0"
                         "\n\nNotch: (")
        + QString::number(c.model()->geometry().notchSize.width()) + QStringLiteral(".0, ")
        + QString::number(c.model()->geometry().notchSize.height()) + QStringLiteral(".0), hardware: true, scale: ")
        + QString::number(c.model()->geometry().backingScale) + QStringLiteral(".0")
        + QStringLiteral("\nSistema: ")
        + QSysInfo::prettyProductName() + QStringLiteral(", kernel ") + QSysInfo::kernelVersion() + QStringLiteral("\n\n\n\n\n\n") + QStringLiteral("\n\n") + QStringLiteral("\n\n")
        + aiBlocks + QStringLiteral("\n\n") + QStringLiteral("\n\n");
}

} // namespace

TEST_F(ControllerTest, TheDiagnosticsReportFromFakesHasItsFrameAndNoAIBlockWhileNoToolIsConnected)
{
    NotchController &c = make();
    c.start();
    const QString report = c.diagnosticsReport();
    EXPECT_EQ(report, expectedReport(c, *watcher, *logWatcher, QString()));
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        EXPECT_EQ(gui->clipboard()->text(), report) << "the report is left on the clipboard";
}

TEST_F(ControllerTest, TheDiagnosticsMusicLineNamesOnlyAPlayerThatCounts)
{
    NotchController &c = make();
    spotify->currentTrack = SpotifyController::Track{QStringLiteral("t"), QStringLiteral("Brano"), QStringLiteral("A"),
                                                     200, SpotifyController::spotifyBundleIdentifier, {}};
    spotify->spotifyRunning = false;
    EXPECT_EQ(c.musicSourceText(), QStringLiteral("niente in riproduzione"));
    spotify->currentTrack->source = QStringLiteral("org.mpris.MediaPlayer2.vlc");
    EXPECT_EQ(c.musicSourceText(), QStringLiteral("org.mpris.MediaPlayer2.vlc"));
}

TEST_F(ControllerTest, TheDiagnosticsGiveAnAIBlockPerConnectedToolOnly)
{
    NotchController &c = make();
    c.start();
    c.connectAITool(AITool::codex);
    EXPECT_EQ(c.diagnosticsText(), expectedReport(c, *watcher, *logWatcher, QStringLiteral("\n\n")));
}

TEST_F(ControllerTest, TheDiagnosticsCarryTheLastReplyNote)
{
    NotchController &c = make();
    c.start();
    setLastReplyNote(QStringLiteral("Telegram Web: inviato (ok)"));
    EXPECT_TRUE(c.diagnosticsText().contains(QStringLiteral("\n  risposta dal notch: Telegram Web: inviato (ok)\n")));
}

TEST_F(ControllerTest, TheDiagnosticsReadTheWebSessionsAndTheMissedListSwitch)
{
    NotchController &c = make();
    c.start();
    whatsApp->currentStatus = WebMessenger::Status::ready;
    whatsApp->currentInternalAPI = true;
    whatsApp->send(QStringLiteral("ciao"), QStringLiteral("Anna"), std::nullopt, {});
    telegram->currentStatus = WebMessenger::Status::failed;
    telegram->currentFailure = QStringLiteral("Connessione rifiutata");
    missed->setEnabled(false);
    const QString report = c.diagnosticsText();
    EXPECT_TRUE(report.contains(QStringLiteral("\n  WhatsApp Web: ready · moduli interni: sì · ultimo invio: ok\n")))
        << qPrintable(report);
    EXPECT_TRUE(
        report.contains(QStringLiteral("\n  Telegram Web: failed(\"Connessione rifiutata\") · ultimo invio: \n")));
    EXPECT_TRUE(report.contains(QStringLiteral("\n  Notifiche perse: 0 (opzione spenta)\n")))
        << "an empty list switched off says so";
}
