#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// GNOME's notification and interface schemas (Debian's gsettings-desktop-schemas), compiled into a
// folder of the test's own, as GSETTINGS_SCHEMA_DIR would name them. `ok()` is false (with
// `error()`) when the schemas or glib-compile-schemas are not installed; scripts/setup.sh installs
// both.
class DesktopSchemas
{
public:
    DesktopSchemas()
    {
        const QDir system(QStringLiteral("/usr/share/glib-2.0/schemas"));
        for (const QString &name : {QStringLiteral("org.gnome.desktop.notifications.gschema.xml"),
                                    QStringLiteral("org.gnome.desktop.interface.gschema.xml"),
                                    QStringLiteral("org.gnome.desktop.enums.xml")}) {
            if (!QFile::copy(system.filePath(name), m_folder.filePath(name))) {
                m_error = QStringLiteral("missing ") + system.filePath(name);
                return;
            }
        }
        QProcess compile;
        compile.start(QStringLiteral("glib-compile-schemas"), {m_folder.path()});
        if (!compile.waitForFinished(30000) || compile.exitCode() != 0)
            m_error = QStringLiteral("glib-compile-schemas failed: ") + QString::fromUtf8(compile.readAllStandardError());
    }

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    QString m_error;
};
