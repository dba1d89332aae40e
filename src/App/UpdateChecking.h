#pragma once

#include "Notch/Core/NotchNotification.h"

#include <QObject>
#include <QString>
#include <functional>

class Defaults;

// What the application shell needs of the update checker: the launch starts it with two
// callbacks and asks whether the version just installed is the running one; the popover's
// update row shows its state and starts a manual check.
//
// Contract: main thread. Callbacks are set once before start(). check() ends by calling `done`
// (also when it could not check) after the state took its final value for that check. The state
// signals only on a real change.
class UpdateChecking : public QObject
{
    Q_OBJECT
    // "idle", "checking", "upToDate", "failed" or "available".
    Q_PROPERTY(QString state READ stateName NOTIFY stateChanged)
    // The version offered while the state is "available", else empty.
    Q_PROPERTY(QString availableVersion READ availableVersion NOTIFY stateChanged)

public:
    enum class State { idle, checking, upToDate, failed, available };

    explicit UpdateChecking(Defaults *defaults = nullptr, QObject *parent = nullptr);

    // A newer release was found: the card that announces it.
    std::function<void(const NotchNotification &card)> onUpdateAvailable;
    // A check found nothing newer than the running build.
    std::function<void()> onUpToDate;

    virtual void start() = 0;
    virtual void check(bool manual, std::function<void()> done) = 0;

    // "justUpdatedTo" named the running version; the record is removed either way.
    bool consumeJustUpdated();
    static QString runningVersion();

    State state() const { return m_state; }
    QString stateName() const;
    QString availableVersion() const { return m_version; }

Q_SIGNALS:
    void stateChanged();

protected:
    void setState(State state, const QString &version = {});
    Defaults &defaults() const;

private:
    Defaults *m_defaults;
    State m_state = State::idle;
    QString m_version;
};

// This build knows no release feed: the automatic checks never run and a manual check fails,
// so the row offers to retry rather than claiming the version is the latest.
class NoUpdateChecker final : public UpdateChecking
{
    Q_OBJECT
public:
    using UpdateChecking::UpdateChecking;
    void start() override {}
    void check(bool manual, std::function<void()> done) override;
};

// Tests: every check ends in the state the test chose, after `done` is called by the test
// (pending) or at once.
class ScriptedUpdateChecker final : public UpdateChecking
{
    Q_OBJECT
public:
    using UpdateChecking::UpdateChecking;
    void start() override { ++starts; }
    void check(bool manual, std::function<void()> done) override;
    // Ends the check in progress with `result` (and `version` for available).
    void finish(State result, const QString &version = {});

    State nextResult = State::upToDate;
    bool holdChecks = false; // checks stay "checking" until finish()
    int starts = 0;
    QList<bool> checks; // the manual flag of each check

private:
    std::function<void()> m_done;
};
