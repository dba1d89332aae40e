#pragma once

#include <QStringList>
#include <memory>

// The direct reader of the chat and mail applications' own stores, as far as the notch
// controller starts it.
//
// Contract: main thread. prepareBaselines() records the newest message of every readable store
// not yet baselined, so that later reads return only newer messages; safe to call again.
class MessageBaselines
{
public:
    virtual ~MessageBaselines() = default;

    virtual void prepareBaselines() = 0;

    static std::unique_ptr<MessageBaselines> create();
};

// Reads no store: nothing to baseline.
class NoMessageStores final : public MessageBaselines
{
public:
    void prepareBaselines() override {}
};

// Tests: records "appReader.prepareBaselines" in `log`.
class RecordingMessageBaselines final : public MessageBaselines
{
public:
    explicit RecordingMessageBaselines(QStringList *log = nullptr) : m_log(log) {}
    void prepareBaselines() override
    {
        ++calls;
        if (m_log)
            *m_log << QStringLiteral("appReader.prepareBaselines");
    }

    int calls = 0;

private:
    QStringList *m_log;
};

inline std::unique_ptr<MessageBaselines> MessageBaselines::create()
{
    return std::make_unique<NoMessageStores>();
}
