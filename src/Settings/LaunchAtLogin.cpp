#include "Settings/LaunchAtLogin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

QString LaunchAtLogin::hintText() const
{
    if (m_needsApproval)
        return QCoreApplication::translate("StartupSettings",
                                           "Da approvare in Impostazioni di Sistema › Elementi login.");
    if (m_failed)
        return QCoreApplication::translate("StartupSettings",
                                           "macOS non ha permesso di aggiungerla agli elementi login.");
    return {};
}

void LaunchAtLogin::update(bool enabled, bool needsApproval, bool failed)
{
    if (enabled == m_enabled && needsApproval == m_needsApproval && failed == m_failed)
        return;
    m_enabled = enabled;
    m_needsApproval = needsApproval;
    m_failed = failed;
    Q_EMIT changed();
}

XdgLaunchAtLogin::XdgLaunchAtLogin(QString program, QString configFolder, QObject *parent)
    : LaunchAtLogin(parent), m_program(std::move(program)), m_configFolder(std::move(configFolder))
{
    refresh();
}

QString XdgLaunchAtLogin::itemsFolder() const
{
    const QString base = m_configFolder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        : m_configFolder;
    return QDir(base).filePath(QStringLiteral("autostart"));
}

QString XdgLaunchAtLogin::entryPath() const
{
    return QDir(itemsFolder()).filePath(QStringLiteral("quillanthor.desktop"));
}

void XdgLaunchAtLogin::setEnabled(bool on)
{
    bool ok = true;
    if (on) {
        QDir().mkpath(itemsFolder());
        QSaveFile file(entryPath());
        // The program path is quoted as the desktop-entry format asks, so a path with blanks runs.
        QString exec = m_program;
        exec.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Quillanthor\nExec=\"" + exec.toUtf8()
            + "\"\nX-GNOME-Autostart-enabled=true\n";
        ok = file.open(QIODevice::WriteOnly) && file.write(entry) == entry.size() && file.commit();
    } else if (QFileInfo::exists(entryPath())) {
        ok = QFile::remove(entryPath());
    }
    update(QFileInfo::exists(entryPath()), false, !ok);
}

void XdgLaunchAtLogin::refresh()
{
    update(QFileInfo::exists(entryPath()), false, failed());
}
