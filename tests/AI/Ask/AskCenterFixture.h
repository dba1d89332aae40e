/*
 * Test scaffolding for the ask centre. FakeTerminalWorkspace stands in for the desktop: a test
 * sets which bundle identifiers are running, reads back what was brought forward, and fires
 * activations by hand. AskCenterTest builds an AIAskCenter on a free port base, inside a private
 * home folder and under virtual time. Its owner callbacks only append to plain lists, and tests
 * read those lists back. post and postHeld send hook requests over raw loopback sockets to the
 * token path read from defaults.
 */
#pragma once

#include "AI/Ask/AIAskCenter.h"
#include "AI/Ask/AskReplies.h"
#include "AskTestSupport.h"
#include "Platform/HomePaths.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

// A scripted desktop: which bundle identifiers run, what was brought forward, activations on cue.
class FakeTerminalWorkspace final : public TerminalWorkspace
{
public:
    QStringList runningBundleIdentifiers() const override { return running; }
    bool bringForward(const QString &bundleIdentifier) override
    {
        broughtForward << bundleIdentifier;
        // Always reports success, so the centre never sees a failed bring-forward here; each call
        // is appended, duplicates included.
        return true;
    }
    void observeActivations(std::function<void(const QString &)> onActivated) override
    {
        m_onActivated = std::move(onActivated);
    }
    void stopObserving() override { m_onActivated = nullptr; }
    // Observing simply means a callback is held, so stopObserving is what turns this false for the
    // switch-off checks.
    bool isObserving() const override { return bool(m_onActivated); }
    // Does nothing unless a callback is held, so an activation after stopObserving is silently
    // dropped.
    void activate(const QString &bundleIdentifier)
    {
        if (m_onActivated)
            m_onActivated(bundleIdentifier);
    }

    QStringList running;
    QStringList broughtForward;

private:
    std::function<void(const QString &)> m_onActivated;
};

// A centre on free loopback ports, a home folder of its own, virtual time, and the owner's
// callbacks recorded the way the notch controller would receive them.
class AskCenterTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        home = tempDir.filePath(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkpath(home));
        // Redirects the home folder so the settings the centre writes land under tempDir, where
        // settings() reads them back.
        HomePaths::shared().setHome(home);
        base = freePortBase();
        // Zero means no free run of ports was found; the test stops rather than let the centre
        // bind somewhere unexpected.
        ASSERT_NE(base, 0);
        auto fake = std::make_unique<FakeTerminalWorkspace>();
        // The raw pointer is taken before ownership moves into the centre and stays valid until
        // center.reset() in TearDown.
        workspace = fake.get();
        center = std::make_unique<AIAskCenter>(*scheduler, defaults.get(), base, std::move(fake));
        center->onShow = [this](const NotchNotification &card) { shown << card; };
        center->onEnd = [this](const QUuid &id) { ended << id; };
        // Tests flip screenUnlocked to model a locked screen, since canShow just reports it.
        center->canShow = [this] { return screenUnlocked; };
        center->onResize = [this](const QUuid &id, std::optional<QSizeF> size) { resized << std::make_pair(id, size); };
        center->onKeyboard = [this](bool take, bool giveBack) { keyboard << std::make_pair(take, giveBack); };
    }

    void TearDown() override
    {
        // The centre goes first, while the home override and virtual time it was built with still
        // exist.
        center.reset();
        HomePaths::shared().reset();
        VirtualTimeTest::TearDown();
    }

    void enable()
    {
        center->setEnabled(true);
        ASSERT_TRUE(center->port().has_value());
    }

    // Falls back to an empty string when no token is stored, which leaves hookPath as the bare
    // "/claude/".
    QString token() const { return defaults->string(QStringLiteral("aiAskToken")).value_or(QString()); }
    QByteArray hookPath() const { return "/claude/" + token().toUtf8(); }

    static QByteArray event(const QString &name)
    {
        QFile file(fixturePath(QStringLiteral("ask/events/") + name + QStringLiteral(".json")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<RawClient> post(const QByteArray &body)
    {
        auto client = std::make_unique<RawClient>(*center->port());
        client->write(httpPost(hookPath(), body, "Host: 127.0.0.1:" + QByteArray::number(*center->port()) + "\r\n"));
        return client;
    }

    // Posts a request that the centre holds, and waits until it does.
    std::unique_ptr<RawClient> postHeld(const QByteArray &body)
    {
        // The ask count is taken before posting so the wait can look for exactly one more.
        const qsizetype before = center->asks().size();
        auto client = post(body);
        // EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function returning
        // a value; on a 5 s timeout the client is still returned.
        EXPECT_TRUE(QTest::qWaitFor([&] { return center->asks().size() == before + 1; }, 5000));
        return client;
    }

    QJsonObject settings() const
    {
        QFile file(home + QStringLiteral("/.claude/settings.json"));
        // A missing file or a non-object document both give an empty object, so callers can test
        // contains("hooks") directly.
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }

    // The index counts cards in the order onShow delivered them.
    QUuid shownID(qsizetype index) const { return shown.at(index).call->id; }

    QString home;
    quint16 base = 0;
    FakeTerminalWorkspace *workspace = nullptr;
    std::unique_ptr<AIAskCenter> center;
    bool screenUnlocked = true;
    QList<NotchNotification> shown;
    QList<QUuid> ended;
    QList<std::pair<QUuid, std::optional<QSizeF>>> resized;
    QList<std::pair<bool, bool>> keyboard;
};
