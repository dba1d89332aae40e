#include "Notch/Core/ChatIdentity.h"

#include <QSet>

namespace {

// Invisible characters that chat applications put around names, so two sources
// spell the same chat alike only once they are gone.
bool isIgnoredMark(char32_t c)
{
    switch (c) {
    case 0x200E:
    case 0x200F: // direction marks
    case 0x202A:
    case 0x202B:
    case 0x202C:
    case 0x202D:
    case 0x202E: // embeddings and overrides
    case 0x2066:
    case 0x2067:
    case 0x2068:
    case 0x2069: // isolates
    case 0xFE0E:
    case 0xFE0F: // text and emoji presentation
        return true;
    default:
        return false;
    }
}

const QSet<QString> &whatsAppIdentifiers()
{
    static const QSet<QString> ids{QStringLiteral("net.whatsapp.whatsapp"), QStringLiteral("desktop.whatsapp")};
    return ids;
}

const QSet<QString> &telegramIdentifiers()
{
    static const QSet<QString> ids{QStringLiteral("ru.keepcoder.telegram"), QStringLiteral("org.telegram.desktop"),
                                   QStringLiteral("com.tdesktop.telegram")};
    return ids;
}

} // namespace

QString normalizedChatName(const QString &name)
{
    QString kept;
    kept.reserve(name.size());
    // Every ignored mark is in the BMP, so no surrogate pair is ever split here.
    for (const QChar c : name) {
        if (!isIgnoredMark(c.unicode()))
            kept.append(c);
    }
    return kept.toLower().simplified();
}

std::optional<QString> chatService(const std::optional<QString> &bundleIdentifier)
{
    if (!bundleIdentifier)
        return std::nullopt;
    const QString id = bundleIdentifier->toLower();
    if (id.startsWith(QLatin1String("com.microsoft.teams")))
        return QStringLiteral("teams");
    if (whatsAppIdentifiers().contains(id))
        return QStringLiteral("whatsapp");
    if (telegramIdentifiers().contains(id))
        return QStringLiteral("telegram");
    return std::nullopt;
}

std::optional<QString> chatKey(const QString &service, const QString &chat)
{
    const QString name = normalizedChatName(chat);
    if (name.isEmpty())
        return std::nullopt;
    return QStringLiteral("wt:") + service + QLatin1Char(':') + name;
}
