#include "Platform/PrivacySettingsOpener.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcPrivacyOpener, "quillanthor.platform.privacyopener", QtWarningMsg)

namespace {
PrivacySettingsOpener *installedOpener = nullptr;
}

PrivacySettingsOpener::PrivacySettingsOpener()
{
    m_table.insert(QStringLiteral("Privacy_Bluetooth"),
                   {{QStringLiteral("gnome-control-center"), {QStringLiteral("bluetooth")}},
                    {QStringLiteral("kcmshell5"), {QStringLiteral("kcm_bluetooth")}}});
}

bool PrivacySettingsOpener::open(const QString &anchor)
{
    const auto commands = m_table.constFind(anchor);
    if (commands == m_table.constEnd()) {
        qCDebug(lcPrivacyOpener) << "no settings page for" << anchor << "on this desktop";
        return false;
    }
    for (const Command &command : *commands) {
        const QString program = QStandardPaths::findExecutable(command.program, m_searchPaths);
        if (program.isEmpty())
            continue;
        if (QProcess::startDetached(program, command.arguments))
            return true;
        qCWarning(lcPrivacyOpener) << "could not start" << program;
    }
    qCInfo(lcPrivacyOpener) << "no settings program found for" << anchor;
    return false;
}

PrivacySettingsOpener &PrivacySettingsOpener::shared()
{
    static PrivacySettingsOpener desktop;
    return installedOpener ? *installedOpener : desktop;
}

void PrivacySettingsOpener::setShared(PrivacySettingsOpener *opener)
{
    installedOpener = opener;
}
