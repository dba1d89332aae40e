#include "Controller/NotificationTextReader.h"

#include "Notifications/AppMessageReader.h"

namespace {

class AppStoreTextReader final : public NotificationTextReader
{
public:
    explicit AppStoreTextReader(AppMessageReader &reader) : m_reader(reader) {}

    bool canRead(const QString &bundleIdentifier) const override { return m_reader.canRead(bundleIdentifier); }
    std::optional<NotificationTextRead> read(const QString &bundleIdentifier) override
    {
        const std::optional<AppMessageReader::Result> result = m_reader.read(bundleIdentifier);
        if (!result)
            return std::nullopt;
        return NotificationTextRead{result->notification, result->count, result->texts,
                                    result->stackMessages(bundleIdentifier)};
    }
    QSet<QString> whatsAppChatsReadElsewhere() override { return m_reader.whatsAppChatsReadElsewhere(); }
    QString resolveWhatsAppMentions(const QString &text) override
    {
        // Opening the store is the costly part: only a text that can hold a mention pays for it.
        if (!text.contains(QLatin1Char('@')))
            return text;
        const std::optional<SqliteReader> store =
            m_reader.openDatabase(AppMessageReader::whatsAppStorePath(), AppMessageReader::whatsAppLabel);
        return store ? m_reader.resolveMentions(text, *store) : text;
    }

private:
    AppMessageReader &m_reader;
};

class NoTextReader final : public NotificationTextReader
{
public:
    bool canRead(const QString &) const override { return false; }
    std::optional<NotificationTextRead> read(const QString &) override { return std::nullopt; }
};

} // namespace

std::unique_ptr<NotificationTextReader> NotificationTextReader::over(MessageBaselines *appReader)
{
    if (auto *reader = dynamic_cast<AppMessageReader *>(appReader))
        return std::make_unique<AppStoreTextReader>(*reader);
    return std::make_unique<NoTextReader>();
}
