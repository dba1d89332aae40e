#pragma once

#include <QList>
#include <QString>

// A process that is recording from an input device right now.
struct MicrophoneUser
{
    QString bundleIdentifier; // empty when the sound system doesn't say
    qint32 pid = 0;           // 0 when the sound system doesn't say

    bool operator==(const MicrophoneUser &) const = default;
};

// Which processes record sound right now, as the sound server knows it.
//
// Contract:
// - Main thread; users() answers at once (it never waits for the server) with the recording
//   streams in the server's order; paused streams don't count.
// - serverReachable() is false while no sound server can be reached: the question can't be
//   answered at all then, which is not the same as "nobody records".
// - The instance that shared() gives lives for the whole process.
class MicrophoneUsers
{
public:
    virtual ~MicrophoneUsers() = default;

    // The sound server of this session unless replaced.
    static MicrophoneUsers &shared();
    // Tests install their own; nullptr restores the system's.
    static void setShared(MicrophoneUsers *users);

    virtual bool serverReachable() const = 0;
    virtual QList<MicrophoneUser> users() const = 0;
};

// For tests: a scripted list, counting how often it was asked.
class FakeMicrophoneUsers final : public MicrophoneUsers
{
public:
    void setUsers(QList<MicrophoneUser> users) { m_users = std::move(users); }
    void setServerReachable(bool reachable) { m_reachable = reachable; }

    bool serverReachable() const override { return m_reachable; }
    QList<MicrophoneUser> users() const override
    {
        ++m_reads;
        return m_users;
    }
    int readCount() const { return m_reads; }

private:
    QList<MicrophoneUser> m_users;
    mutable int m_reads = 0;
    bool m_reachable = true;
};
