#include "SettingsRender.h"

#include "Notch/Core/AppPriority.h"
#include "Notch/Views/ViewSnapshot.h"
#include "Notifications/NotificationApps.h"
#include "Settings/SettingsHost.h"
#include "Settings/SettingsNavigation.h"
#include "Settings/SettingsPalette.h"
#include "Settings/SettingsPanes.h"
#include "Settings/SettingsUpdates.h"
#include "Support/Defaults.h"

#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <memory>

namespace SettingsRender {

namespace {

const char *paneSheet = R"(
import QtQuick
import Quillanthor
Rectangle {
    id: sheet
    property SettingsHost host
    property SettingsNavigation navigation
    property string section: "general"
    readonly property real contentHeight: panes.height + 60
    width: 620
    height: contentHeight
    color: SettingsPalette.settingsBackground
    Column {
        id: panes
        x: 30; y: 30; width: 560; spacing: 28
        Repeater {
            model: SettingsCatalog.paneUrls(sheet.section)
            delegate: PaneSlot {
                required property string modelData
                width: 560
                url: modelData
                host: sheet.host
                navigation: sheet.navigation
            }
        }
    }
}
)";

// A square of modules standing for a linking code.
QImage sampleCode()
{
    QImage image(29, 29, QImage::Format_RGB32);
    image.fill(Qt::white);
    quint32 bits = 0x9e3779b9u;
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 29; ++x) {
            bits = bits * 1664525u + 1013904223u;
            const bool finder = (x < 7 || x > 21) && y < 7 ? true : (x < 7 && y > 21);
            const bool dark = finder ? (std::max(std::abs((x % 22) - 3), std::abs((y % 22) - 3)) % 2 == 1
                                        || std::max(std::abs((x % 22) - 3), std::abs((y % 22) - 3)) == 0)
                                     : (bits >> 28) & 1;
            if (dark)
                image.setPixel(x, y, qRgb(0, 0, 0));
        }
    return image;
}

// Settings a first week of use might leave: applications, a connected and a failing tool, a
// gauge, a messenger waiting for its code, three ranked applications.
void fillSample(Defaults &defaults, DefaultsSettingsHost &host, AppPriority &priority)
{
    QList<NotificationApp> apps;
    for (const char *name : {"Calendario", "ChatGPT", "Discord", "Mail", "Messaggi", "Note", "Posta", "Promemoria",
                             "Slack", "Spotify", "Teams", "Telegram"})
        apps << NotificationApp{QStringLiteral("com.example.") + QString::fromLatin1(name), QString::fromLatin1(name), {}};
    apps[1].bundleID = QStringLiteral("com.openai.chat");
    host.notificationApps()->setApps(apps);
    if (SettingsRender::desktopApplications())
        host.notificationApps()->reload();
    for (const char *off : {"com.example.Discord", "com.example.Promemoria", "com.example.Spotify"})
        host.notificationApps()->setShown(QString::fromLatin1(off), false);

    defaults.set(QStringLiteral("aiUsageEnabled.claude"), true);
    defaults.set(QStringLiteral("aiUsageEnabled.codex"), true);
    defaults.set(QStringLiteral("menuBarUsageChoice"), QStringLiteral("claude.session"));
    SettingsAIToolState claude;
    claude.cliFound = true;
    claude.status = AIUsageStatus::of(AIUsageStatus::Kind::ok);
    claude.statusLine = QStringLiteral("Claude Code · aggiornato 2 min fa");
    host.monitors.insert(AITool::claude, claude);
    SettingsAIToolState codex;
    codex.cliFound = true;
    codex.status = AIUsageStatus::failed(QStringLiteral("HTTP 500"));
    codex.statusLine = QStringLiteral("Codex · non aggiornato");
    host.monitors.insert(AITool::codex, codex);

    host.messengers[0].status = WebMessengerRowRules::Status::needsLink;
    host.messengers[0].enabledKey = true;
    host.messengers[0].qrImage = sampleCode();
    host.messengers[1].status = WebMessengerRowRules::Status::failed;
    host.messengers[1].failure = QStringLiteral("tempo scaduto");
    host.mediaKeysRunning = false;
    host.servicesChanged();

    for (const auto &[id, name, count] : {std::tuple{"com.example.Slack", "Slack", 9},
                                          std::tuple{"com.example.Mail", "Mail", 6},
                                          std::tuple{"com.example.Teams", "Teams", 4}})
        for (int i = 0; i < count; ++i)
            priority.record(QString::fromLatin1(id), QString::fromLatin1(name));
}

} // namespace

QImage pane(QQmlEngine &engine, const QString &section, const QString &appearance, double scale, QString *error)
{
    SettingsPalette::shared().setAppearance(appearance);
    QTemporaryDir folder;
    Defaults defaults(folder.filePath(QStringLiteral("defaults.json")));
    Defaults::setShared(&defaults);
    AppPriority priority(&defaults);
    AppPriority::setShared(&priority);
    DefaultsSettingsHost host(&defaults);
    fillSample(defaults, host, priority);
    SettingsNavigation navigation;
    // A release on offer, a little under half downloaded, with its notes.
    StaticSettingsUpdates updates;
    updates.current.check = UpdateTexts::CheckState::available;
    updates.current.offeredVersion = QStringLiteral("1.10");
    updates.current.highlights = {QStringLiteral("Schede più veloci"), QStringLiteral("Il vassoio tiene 50 file")};
    updates.current.installer.phase = UpdateTexts::InstallPhase::downloading;
    updates.current.installer.fraction = 0.426;
    SettingsPanes::shared().setUpdates(&updates);

    QQmlComponent component(&engine);
    component.setData(paneSheet, QUrl(QStringLiteral("qrc:/notch-render/SettingsPane.qml")));
    std::unique_ptr<QObject> object(component.createWithInitialProperties(
        {{QStringLiteral("navigation"), QVariant::fromValue<QObject *>(&navigation)},
         {QStringLiteral("host"), QVariant::fromValue<QObject *>(&host)},
         {QStringLiteral("section"), section}}));
    auto *item = qobject_cast<QQuickItem *>(object.get());
    QImage image;
    if (!item)
        *error = component.errorString().trimmed();
    else
        image = ViewSnapshot::render(item, QSize(620, int(std::ceil(item->property("contentHeight").toDouble()))),
                                     scale);
    object.reset();
    SettingsPanes::shared().setUpdates(nullptr);
    AppPriority::setShared(nullptr);
    Defaults::setShared(nullptr);
    return image;
}

} // namespace SettingsRender
