#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// The desktop's event sounds: a named sound of the freedesktop sound theme.
//
// Contract: main thread; play() returns at once and never fails. Without a theme that has the
// sound, or without a sound server, nothing is heard.
class SystemSound
{
public:
    virtual ~SystemSound() = default;
    virtual void play(const QString &eventId) = 0;

    // libcanberra on the desktop's sound theme.
    static std::unique_ptr<SystemSound> create();
};

// Tests: the sounds asked for, in order.
class RecordingSystemSound final : public SystemSound
{
public:
    void play(const QString &eventId) override { played << eventId; }
    QStringList played;
};
