#pragma once

#include "Media/DdcBackend.h"

#include <QObject>
#include <QThreadPool>
#include <memory>
#include <optional>

// Changes the brightness of the external monitors over DDC/CI when a brightness key is pressed
// while the pointer is on one. Every DDC monitor gets the same level; the level is read from
// the first monitor once and tracked from then on, so key presses never wait for a read again.
//
// Contract: main thread. adjustBrightness() returns the new level at once and queues the
// writes, one batch after another on a worker ("quillanthor.ddc"); `status` follows on the main
// thread when a batch is done.
class ExternalDisplays : public QObject
{
    Q_OBJECT
public:
    explicit ExternalDisplays(std::unique_ptr<DdcBackend> backend, QObject *parent = nullptr);
    ~ExternalDisplays() override;

    // The external screen under the pointer (an id of ours), or none on the built-in panel or
    // outside every screen.
    static std::optional<quint32> displayUnderPointer();
    // `direction` +1 brighter, −1 darker; `step` the fraction per press. None: nothing to drive.
    std::optional<double> adjustBrightness(quint32 display, int direction, double step);
    // The level on the grid of `step` after one press from `current`.
    static double stepped(double current, int direction, double step);

    QString status() const { return m_status; }
    std::optional<double> ddcLevel() const { return m_ddcLevel; }
    // Waits for the queued writes (tests and shut-down).
    void waitForWrites() { m_queue.waitForDone(); }

Q_SIGNALS:
    void statusChanged();

private:
    std::optional<double> readFirstMonitor(int count);

    std::shared_ptr<DdcBackend> m_backend;
    QThreadPool m_queue;
    std::optional<double> m_ddcLevel;
    double m_ddcMax = 100;
    QString m_status = QStringLiteral("mai usato");
};
