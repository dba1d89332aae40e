#include "SettingsRender.h"

#include "Notch/Views/ViewSnapshot.h"
#include "Notifications/NotificationApps.h"
#include "Settings/SettingsHost.h"
#include "Settings/SettingsNavigation.h"
#include "Settings/SettingsPalette.h"
#include "Support/Defaults.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <memory>

namespace SettingsRender {

namespace {

const char *kitSheet = R"(
import QtQuick
import Quillanthor
Rectangle {
    width: 620; height: 700
    color: SettingsPalette.settingsBackground
    Column {
        x: 30; y: 30; width: 560; spacing: 22
        SettingsGroup {
            title: "Gruppo con titolo"
            footer: "Una nota sotto il gruppo, che va a capo quando serve."
            SettingRow { icon: "bell.fill"; tint: "#ff9500"; title: "Riga con interruttore"; subtitle: "Sottotitolo della riga."
                TovrinSwitch { isOn: true; accessibleName: "acceso" } }
            RowDivider {}
            SettingRow { icon: "custom.bluetooth"; tint: "#007aff"; title: "Bluetooth"; subtitle: "La runa disegnata."
                TovrinSwitch { isOn: false; accessibleName: "spento" } }
        }
        SettingsGroup {
            SettingRow { icon: "sparkles"; tint: "#5856d6"; title: "Pulsanti"
                Row { spacing: 8
                    TovrinButton { text: "Normale" }
                    TovrinButton { text: "Principale"; prominent: true }
                    TovrinButton { text: "Elimina"; destructive: true }
                    TovrinButton { text: "Spento"; enabled: false }
                    TovrinIconButton { symbol: "arrow.up.forward"; prominent: true; accessibleName: "apri" } } }
            SettingRow { icon: "paintpalette.fill"; tint: "#ff2d55"; title: "Scelta"
                TovrinSegmented { accessibleName: "scelta"; selection: "b"
                    options: [{value: "a", title: "Tacche"}, {value: "b", title: "Anello"}, {value: "c", title: "Niente"}] } }
            SettingRow { icon: "hand.draw.fill"; tint: "#32ade6"; title: "Menu"
                TovrinMenu { title: "Apri il vassoio file"; options: [] } }
            SettingRow { icon: "checkmark.circle.fill"; tint: "#34c759"; title: "Stati"
                Row { spacing: 6
                    StatusBadge { level: "ok"; text: "Attivo" }
                    StatusBadge { level: "warning"; text: "Attenzione" }
                    StatusBadge { level: "error"; text: "Errore" }
                    StatusBadge { level: "off"; text: "Spento" } } }
            RowDivider {}
            PermissionHint { text: "Manca un permesso."; button: "Concedi"; secondaryTitle: "Più tardi" }
        }
        LinkFootnote { width: 560 }
    }
}
)";

QImage draw(QQmlEngine &engine, const QByteArray &qml, QSize size, double scale, QString *error,
            const QVariantMap &properties = {})
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/notch-render/Settings.qml")));
    // Given before the view completes, so nothing animates from a first empty state.
    std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
    auto *item = qobject_cast<QQuickItem *>(object.get());
    if (!item) {
        *error = component.errorString().trimmed();
        return {};
    }
    return ViewSnapshot::render(item, size, scale);
}

} // namespace

QImage window(QQmlEngine &engine, const QString &section, const QString &appearance, double scale, QString *error)
{
    SettingsPalette::shared().setAppearance(appearance);
    // A store of its own, so a render shows first-launch settings and changes nothing.
    QTemporaryDir folder;
    Defaults defaults(folder.filePath(QStringLiteral("defaults.json")));
    Defaults::setShared(&defaults);
    DefaultsSettingsHost host(&defaults);
    if (desktopApplications())
        host.notificationApps()->reload();
    SettingsNavigation navigation;
    navigation.selectRaw(section);
    const QImage image = draw(engine, "import Quillanthor\nSettingsView {}", QSize(820, 600), scale, error,
                              {{QStringLiteral("navigation"), QVariant::fromValue<QObject *>(&navigation)},
                               {QStringLiteral("host"), QVariant::fromValue<QObject *>(&host)}});
    Defaults::setShared(nullptr);
    return image;
}

namespace {
bool s_desktopApplications = false;
}

void setDesktopApplications(bool on)
{
    s_desktopApplications = on;
}

bool desktopApplications()
{
    return s_desktopApplications;
}

QImage kit(QQmlEngine &engine, const QString &appearance, double scale, QString *error)
{
    SettingsPalette::shared().setAppearance(appearance);
    return draw(engine, kitSheet, QSize(620, 700), scale, error);
}

} // namespace SettingsRender
