/*
 * Shared scaffolding for tests of the meeting application monitor. MeetingAppMonitorProbe reads
 * and drives the monitor's inner state. HeldReadsTree wraps the fixture accessibility tree so
 * background reads finish only when a test calls finishAll. MeetingTestBed owns the fakes the
 * monitor is built from. A test loads a tree fixture and registers running applications, windows
 * and microphone users. It may point accessibility at a wrapper such as HeldReadsTree, and then
 * calls makeMonitor. The monitor's hidden and visible callbacks are recorded in order.
 */
#pragma once

#include "Meetings/MeetingAppMonitor.h"
#include "Platform/FakeAccessibilityTree.h"
#include "Platform/FakeKeyPoster.h"
#include "Platform/Workspace.h"
#include "Platform/FixtureAppCatalog.h"
#include "Platform/MicrophoneUsers.h"
#include "Platform/WindowList.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

// Reaches the monitor's inner state where a behaviour can't be seen from outside.
class MeetingAppMonitorProbe
{
public:
    // Holds the monitor by reference, so the probe must not outlive it. discordCache and
    // timerCandidates hand out references, letting a test change that state in place. The last
    // three members call the monitor's own methods directly.
    explicit MeetingAppMonitorProbe(MeetingAppMonitor &monitor) : m(monitor) {}
    DiscordButtonMap &discordCache() { return m.m_discordButtonCache; }
    qint32 discordCachePid() const { return m.m_discordButtonCachePID; }
    QList<TimerCandidate> &timerCandidates() { return m.m_timerCandidates; }
    AXElement timerElement() const { return m.m_timerElement; }
    std::optional<Date> hungUpAt() const { return m.m_hungUpAt; }
    std::optional<Date> quietSince() const { return m.m_quietSince; }
    double discordShareFollowUntil() const { return m.m_discordShareFollowUntil; }
    void readStates() { m.readStates(); }
    void setSharing(std::optional<bool> value) { m.setSharing(value); }
    void setMicMuted(std::optional<bool> value) { m.setMicMuted(value); }

private:
    MeetingAppMonitor &m;
};

// The fixture tree, whose reads in background end only when the test lets them: as a tree that
// reads on another thread would, but at a moment the test picks.
class HeldReadsTree final : public AccessibilityTree
{
public:
    // Every call except readInBackground goes straight to the wrapped fixture tree.
    explicit HeldReadsTree(FakeAccessibilityTree &tree) : m_tree(tree) {}

    bool isTrusted() const override { return m_tree.isTrusted(); }
    AXElement application(qint32 pid) override { return m_tree.application(pid); }
    std::optional<AXValue> attribute(const AXElement &element, const QString &name) override
    {
        return m_tree.attribute(element, name);
    }
    int setAttribute(const AXElement &element, const QString &name, const AXValue &value) override
    {
        return m_tree.setAttribute(element, name, value);
    }
    int performAction(const AXElement &element, const QString &action) override
    {
        return m_tree.performAction(element, action);
    }
    QStringList actionNames(const AXElement &element) override { return m_tree.actionNames(element); }
    // The read runs at once against the fixture tree, and only done is deferred. The found
    // elements are captured by value, so later changes to the tree don't alter what done receives.
    void readInBackground(const ElementsRead &read, const ElementsReadDone &done) override
    {
        m_held.append([found = read(m_tree), done] { done(found); });
    }

    qsizetype held() const { return m_held.size(); }
    void finishAll()
    {
        // std::exchange empties the held list before any callback runs. A done callback that
        // starts another background read therefore queues it for a later finishAll instead of
        // touching the list being walked.
        for (const std::function<void()> &finish : std::exchange(m_held, {}))
            finish();
    }

private:
    FakeAccessibilityTree &m_tree;
    QList<std::function<void()>> m_held;
};

// Fakes of every facility the monitor uses, with the well-known applications of the tests.
class MeetingTestBed : public VirtualTimeTest
{
protected:
    // Process identifiers the tests pass to runApplication, window and record for the well-known
    // applications.
    static constexpr qint32 teamsPid = 4242;
    static constexpr qint32 zoomPid = 5151;
    static constexpr qint32 discordPid = 6161;
    static constexpr qint32 safariPid = 7171;
    static constexpr qint32 mailPid = 8181;

    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        keys = std::make_unique<FakeKeyPoster>(scheduler.get());
    }

    void TearDown() override
    {
        // The monitor goes first, while the fakes and the base fixture's scheduler and defaults it
        // was given still exist.
        monitor.reset();
        VirtualTimeTest::TearDown();
    }

    MeetingPlatform platform()
    {
        // Uses the wrapper tree when a test has set accessibility and the fixture tree otherwise.
        // accessibility must therefore be set before makeMonitor for it to take effect.
        return MeetingPlatform{accessibility ? *accessibility : tree, workspace, *keys, windows, microphone, catalog,
                               *defaults, *scheduler};
    }

    // Replaces any earlier monitor and records each onHidden and onVisible call as "hidden" or
    // "visible".
    MeetingAppMonitor &makeMonitor()
    {
        monitor = std::make_unique<MeetingAppMonitor>(platform());
        monitor->onHidden = [this]() { callbacks.append(QStringLiteral("hidden")); };
        monitor->onVisible = [this]() { callbacks.append(QStringLiteral("visible")); };
        return *monitor;
    }

    void loadTree(const QString &fixture)
    {
        // Fixtures are read from the meetings folder, and on failure the tree's error text is
        // printed with the assertion.
        ASSERT_TRUE(tree.loadFile(fixturePath(QStringLiteral("meetings/") + fixture))) << tree.error().toStdString();
    }

    void runApplication(qint32 pid, const QString &bundle, const QString &name, const QString &path = {})
    {
        workspace.addApplication(RunningApplication{pid, bundle, name, path, false});
    }

    void record(const QList<MicrophoneUser> &users) { microphone.setUsers(users); }

    // One ordinary window, front to back in the order added.
    static WindowEntry window(qint32 pid, QRectF bounds, double layer = 0)
    {
        WindowEntry entry;
        entry.layer = layer;
        entry.ownerPid = pid;
        entry.bounds = bounds;
        entry.alpha = 1.0;
        return entry;
    }

    void effect(const char *json)
    {
        // Malformed JSON parses to an empty object, and applyEffect decides whether that is
        // accepted.
        ASSERT_TRUE(tree.applyEffect(QJsonDocument::fromJson(QByteArray(json)).object())) << tree.error().toStdString();
    }

    FakeAccessibilityTree tree;
    // The tree the monitor is given, when not `tree` itself.
    AccessibilityTree *accessibility = nullptr;
    RecordingWorkspace workspace;
    std::unique_ptr<FakeKeyPoster> keys;
    FakeWindowList windows;
    FakeMicrophoneUsers microphone;
    FixtureAppCatalog catalog;
    std::unique_ptr<MeetingAppMonitor> monitor;
    // Names of the monitor callbacks in the order they fired.
    QStringList callbacks;
};
