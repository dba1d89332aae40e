#include "Settings/TrayFolderSetting.h"

#include "Support/Defaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QEventLoop>
#include <QFile>
#include <QUrl>
#include <QFileInfo>
#include <QStandardPaths>
#include <QVariantMap>

namespace {

const QString kTrayFolderKey = QStringLiteral("trayDownloadFolder");

QVariantMap trayEntry(const QString &value, const QString &title)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("title"), title}};
}

} // namespace

std::optional<QString> PortalFolderChooser::chooseFolder(const QString &prompt, const QString &startIn)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QVariantMap options{{QStringLiteral("directory"), true},
                        {QStringLiteral("modal"), true},
                        {QStringLiteral("accept_label"), prompt}};
    if (!startIn.isEmpty())
        options.insert(QStringLiteral("current_folder"), QFile::encodeName(startIn).append('\0'));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.FileChooser"), QStringLiteral("OpenFile"));
    call << QString() << prompt << options;
    const QDBusReply<QDBusObjectPath> handle = bus.call(call);
    if (!handle.isValid())
        return std::nullopt;
    const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    const QString request = QStringLiteral("org.freedesktop.portal.Request");
    QEventLoop loop;
    m_result.reset();
    m_loop = &loop;
    bus.connect(service, handle.value().path(), request, QStringLiteral("Response"), this,
                SLOT(response(uint, QVariantMap)));
    loop.exec();
    m_loop = nullptr;
    bus.disconnect(service, handle.value().path(), request, QStringLiteral("Response"), this,
                   SLOT(response(uint, QVariantMap)));
    return m_result;
}

void PortalFolderChooser::response(uint code, const QVariantMap &results)
{
    const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
    if (code == 0 && !uris.isEmpty() && QUrl(uris.constFirst()).isLocalFile())
        m_result = QUrl(uris.constFirst()).toLocalFile();
    if (m_loop)
        m_loop->quit();
}

std::unique_ptr<FolderChooser> FolderChooser::create()
{
    return std::make_unique<PortalFolderChooser>();
}

namespace TrayFolderSetting {

QString stored(const Defaults &defaults)
{
    return defaults.string(kTrayFolderKey).value_or(QString());
}

void store(Defaults &defaults, const QString &path)
{
    defaults.set(kTrayFolderKey, path);
}

std::optional<QString> downloadsFolder()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return std::nullopt;
    return QDir::cleanPath(path);
}

QString label(const QString &path)
{
    if (path.isEmpty())
        return QCoreApplication::translate("TraySettings", "Chiedi ogni volta");
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    return name.isEmpty() ? path : name;
}

QVariantList menuEntries(const std::optional<QString> &downloads)
{
    QVariantList entries;
    entries << trayEntry(QString(), QCoreApplication::translate("TraySettings", "Chiedi ogni volta"));
    if (downloads)
        entries << trayEntry(*downloads, QCoreApplication::translate("TraySettings", "Download"));
    entries << trayEntry(QStringLiteral("-"), QString());
    entries << trayEntry(QStringLiteral("choose"), QCoreApplication::translate("TraySettings", "Scegli cartella…"));
    return entries;
}

void choose(Defaults &defaults, FolderChooser &chooser, const std::optional<QString> &downloads)
{
    const QString current = stored(defaults);
    const QString startIn = !current.isEmpty() ? current : downloads.value_or(QString());
    const std::optional<QString> picked =
        chooser.chooseFolder(QCoreApplication::translate("TraySettings", "Scegli"), startIn);
    if (picked && !picked->isEmpty())
        store(defaults, *picked);
}

} // namespace TrayFolderSetting
