/*
 * Tests the monitor's diagnostics text: who uses the microphone, which call is followed, and
 * per-application details for Teams and Discord. The larger cases compare the text with golden
 * files from the fixtures, and the smaller ones spell the expected report inline. Each case shapes
 * the fakes, starts a monitor when a call is needed, and then reads diagnostics().
 */
#include "MeetingTestBed.h"

#include <QFile>
#include <QJsonArray>

namespace {

// Reads a golden report and drops one trailing newline, so the files may end with a line break. If
// the file can't be opened, a message naming it is returned in place of the text, so the failed
// comparison shows which file.
QString golden(const char *name)
{
    QFile file(fixturePath(QStringLiteral("meetings/") + QString::fromLatin1(name)));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("missing golden file ") + file.fileName();
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

class MeetingDiagnosticsTest : public MeetingTestBed
{
protected:
    // Prints the report when it differs, so a reviewer sees the whole text.
    void expectReport(const QString &expected)
    {
        const QString report = monitor->diagnostics();
        EXPECT_EQ(report, expected) << "report:\n" << report.toStdString();
    }
};

TEST_F(MeetingDiagnosticsTest, DescribesATeamsCallWithItsCompactWindow)
{
    loadTree(QStringLiteral("teams.json"));
    runApplication(11, QStringLiteral("com.microsoft.teams2.helper"), QStringLiteral("Teams Helper"));
    runApplication(teamsPid, QStringLiteral("com.microsoft.teams2"), QStringLiteral("Microsoft Teams"));
    runApplication(mailPid, QStringLiteral("com.apple.mail"), QStringLiteral("Mail"));
    workspace.setFrontmost(mailPid);
    WindowEntry main = window(teamsPid, QRectF(100, 80, 1200, 800));
    main.name = QStringLiteral("Riunione settimanale");
    // The compact window has layer 3 and no alpha, while the faded one has alpha 0.25 and no
    // layer, so the report must handle windows that lack either value.
    WindowEntry compact = window(teamsPid, QRectF(1200, 700, 300, 200), 3);
    compact.alpha.reset();
    WindowEntry faded = window(teamsPid, QRectF(0, 0, 400, 300));
    faded.alpha = 0.25;
    faded.layer.reset();
    windows.setWindows(QList<WindowEntry>{window(mailPid, QRectF(0, 0, 700, 982)), main, compact, faded});
    // One recorder carries no bundle identifier, and the report's microphone line has to cope with
    // it.
    record({{QStringLiteral("com.microsoft.teams2"), teamsPid}, {QString(), 9009}});
    makeMonitor().start();
    // The scheduler runs 75.4 s of the monitor's timed work before the report is taken.
    scheduler->advance(75.4);
    expectReport(golden("teams-diagnostics.txt"));
}

TEST_F(MeetingDiagnosticsTest, SaysWhatIsMissingWithoutAMeeting)
{
    makeMonitor();
    expectReport(QStringLiteral("  microfono usato da: nessuno\n"
                                "  chiamata: nessuna\n"
                                "  Teams: non aperto\n"
                                "  Discord: non aperto"));
    // With the sound server unreachable, the microphone users line is left out instead of reading
    // "nobody".
    microphone.setServerReachable(false);
    expectReport(QStringLiteral("  chiamata: nessuna\n"
                                "  Teams: non aperto\n"
                                "  Discord: non aperto"));
}

TEST_F(MeetingDiagnosticsTest, LinuxWithoutAccessibilityReportsTheRefusedWrite)
{
    // An unavailable accessibility tree replaces the fake one, and every other part comes from
    // platform(), so only the tree differs.
    UnavailableAccessibilityTree linux;
    runApplication(discordPid, QStringLiteral("com.hnc.Discord"), QStringLiteral("Discord"));
    MeetingPlatform fakes = platform();
    MeetingAppMonitor m(MeetingPlatform{linux, fakes.workspace, fakes.keys, fakes.windows, fakes.microphone,
                                        fakes.catalog, fakes.defaults, fakes.scheduler});
    // The AXManualAccessibility write is refused with -25211 and the tree reads as empty, yet
    // every Discord line is still written, including the command limit of 90.
    EXPECT_EQ(m.diagnostics(),
              QStringLiteral("  microfono usato da: nessuno\n"
                             "  chiamata: nessuna\n"
                             "  Teams: non aperto\n"
                             "  Discord: com.hnc.Discord pid 6161 · finestre AX: 0 · "
                             "AXManualAccessibility: errore -25211 · nascosto: no\n"
                             "  Discord, albero: 0 elementi, profondità massima 0 · limite usato dai comandi: 90\n"
                             "  Discord, pulsanti (0):\n"
                             "  Discord, schermo/streaming (0):\n"
                             "  Discord, finestre CG: nessuna\n"
                             "  Discord, testi tipo durata: nessuno"));
}

// Used to go wrong: with two Discords running the report described the one listed first, not
// the one whose call the card drives.
TEST_F(MeetingDiagnosticsTest, DescribesTheDiscordWhoseCallIsFollowed)
{
    // Two Discords run, and only the one listed second, at pid 6161, records, so the report must
    // name that pid.
    runApplication(6000, QStringLiteral("com.hnc.Discord"), QStringLiteral("Discord"));
    runApplication(discordPid, QStringLiteral("com.hnc.Discord"), QStringLiteral("Discord"));
    record({{QStringLiteral("com.hnc.Discord"), discordPid}});
    makeMonitor().start();
    const QString report = monitor->diagnostics();
    EXPECT_TRUE(report.contains(QStringLiteral("  Discord: com.hnc.Discord pid 6161 "))) << report.toStdString();
}

TEST_F(MeetingDiagnosticsTest, CutsADiscordTreeOfMoreThanThirtyThousandElements)
{
    // The call window of the fixture, then a window holding a list of 30000 rows.
    QFile file(fixturePath(QStringLiteral("meetings/discord.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject fixture = QJsonDocument::fromJson(file.readAll()).object();
    QJsonObject applications = fixture.value(QStringLiteral("applications")).toObject();
    QJsonObject discord = applications.value(QStringLiteral("6161")).toObject();
    // Thirty thousand rows, plus their list and window, take the Discord tree past thirty thousand
    // elements, where the report cuts its walk.
    QJsonArray rows;
    for (int i = 0; i < 30000; ++i)
        rows.append(QJsonObject{{QStringLiteral("AXRole"), QStringLiteral("AXRow")}});
    QJsonArray windowList = discord.value(QStringLiteral("AXWindows")).toArray();
    windowList.append(QJsonObject{{QStringLiteral("AXRole"), QStringLiteral("AXWindow")},
                                  {QStringLiteral("AXChildren"),
                                   QJsonArray{QJsonObject{{QStringLiteral("AXRole"), QStringLiteral("AXList")},
                                                          {QStringLiteral("AXChildren"), rows}}}}});
    discord.insert(QStringLiteral("AXWindows"), windowList);
    applications.insert(QStringLiteral("6161"), discord);
    fixture.insert(QStringLiteral("applications"), applications);
    // The edited fixture is loaded whole, and if loading fails the tree's error text is printed.
    ASSERT_TRUE(tree.load(fixture)) << tree.error().toStdString();
    runApplication(discordPid, QStringLiteral("com.hnc.Discord"), QStringLiteral("Discord"));
    WindowEntry overlay = window(discordPid, QRectF(0, 0, 300, 200), 25);
    overlay.ownerName = QStringLiteral("Discord");
    overlay.name = QStringLiteral("Sovrapposizione");
    // A window owned by another application with no bounds set sits between the overlay and a
    // third window, and the golden text records how the report lists it.
    WindowEntry control;
    control.ownerName = QStringLiteral("Centro di Controllo");
    control.name = QStringLiteral("Registrazione schermo");
    windows.setWindows(QList<WindowEntry>{overlay, control, window(mailPid, QRectF(0, 0, 500, 500))});
    record({{QStringLiteral("com.hnc.Discord"), discordPid}});
    makeMonitor().start();
    expectReport(golden("discord-diagnostics.txt"));
}

} // namespace
