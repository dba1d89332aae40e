#include "Platform/WebEngineSandbox.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcWebEngineSandbox, "quillanthor.platform.webengine", QtWarningMsg)

namespace {
const QString noSandboxSwitch = QStringLiteral("--no-sandbox");

bool &linked()
{
    static bool engineLinked = false;
    return engineLinked;
}

bool asksForNoSandbox(const QStringList &words)
{
    return words.contains(noSandboxSwitch);
}
} // namespace

namespace WebEngineSandbox {

Environment current()
{
    Environment environment;
    environment.root = ::geteuid() == 0;
    environment.disableSandboxSet = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    environment.chromiumFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (QCoreApplication::instance())
        environment.arguments = QCoreApplication::arguments();
    return environment;
}

std::optional<QString> refusal(const Environment &environment)
{
    if (!environment.root || environment.disableSandboxSet)
        return std::nullopt;
    const QStringList flags = QString::fromLocal8Bit(environment.chromiumFlags).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (asksForNoSandbox(flags) || asksForNoSandbox(environment.arguments.mid(1)))
        return std::nullopt;
    return QStringLiteral("Sessioni web (WhatsApp Web, Telegram Web, accesso ai siti AI) non disponibili quando "
                          "l'applicazione gira come root: avviala con il tuo utente.");
}

void markLinked()
{
    linked() = true;
}

std::optional<QString> refusal()
{
    if (!linked())
        return std::nullopt;
    static const std::optional<QString> once = [] {
        std::optional<QString> text = refusal(current());
        if (text)
            qCWarning(lcWebEngineSandbox).noquote() << *text;
        return text;
    }();
    return once;
}

} // namespace WebEngineSandbox
