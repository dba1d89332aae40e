/*
 * Steps the brightness of every DDC monitor to one shared level and runs the writes off the main
 * thread. `adjustBrightness()` reads the first monitor only while no level is known, then tracks
 * the level itself. It moves the level along the step grid with `stepped()` and scales it by the
 * stored maximum. The writes are queued on a pool with a single thread, and each batch posts its
 * status back to the main thread.
 */
#include "Media/ExternalDisplays.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kReadAttempts = 3;

// Laptop panels: the built-in display, driven by the backlight instead.
bool isBuiltIn(const QScreen *screen)
{
    const QString name = screen->name();
    // Screens whose connector names start with these prefixes count as built-in panels.
    return name.startsWith(QLatin1String("eDP")) || name.startsWith(QLatin1String("LVDS"))
        || name.startsWith(QLatin1String("DSI"));
}

} // namespace

ExternalDisplays::ExternalDisplays(std::unique_ptr<DdcBackend> backend, QObject *parent)
    : QObject(parent), m_backend(std::move(backend))
{
    // A single thread makes the batches run one after another, in the order they were queued.
    m_queue.setMaxThreadCount(1); // one batch at a time, in order
    m_queue.setObjectName(QStringLiteral("quillanthor.ddc"));
}

ExternalDisplays::~ExternalDisplays()
{
    // Waits for the queued batches, so none is still writing when this object goes away.
    m_queue.waitForDone();
}

std::optional<quint32> ExternalDisplays::displayUnderPointer()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen || isBuiltIn(screen))
        return std::nullopt;
    // The id is the screen's 1-based position in Qt's screen list.
    return quint32(screens.indexOf(screen) + 1);
}

double ExternalDisplays::stepped(double current, int direction, double step)
{
    // Snaps to the grid first, then moves one step. With step 0.1, 0.47 rounds to 0.5 and becomes
    // 0.6 going up or 0.4 going down; the result is clamped to 0…1.
    const double level = direction * step + step * std::round(current / step);
    return std::clamp(level, 0.0, 1.0);
}

std::optional<double> ExternalDisplays::readFirstMonitor(int count)
{
    if (count < 1)
        return std::nullopt;
    // Up to three reads of monitor 0; a reply with a maximum of zero or less counts as failed. A
    // success also stores that maximum for scaling.
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        const std::optional<DdcBackend::Luminance> reply = m_backend->readLuminance(0);
        if (!reply || reply->maximum <= 0)
            continue;
        m_ddcMax = reply->maximum;
        return std::clamp(double(reply->current) / reply->maximum, 0.0, 1.0);
    }
    return std::nullopt;
}

std::optional<double> ExternalDisplays::adjustBrightness(quint32, int direction, double step)
{
    // This blocks the main thread until the previous batch ends, because the backend serves one
    // call at a time.
    m_queue.waitForDone(); // the backend serves one caller at a time
    const int count = m_backend->monitorCount();
    if (count == 0) {
        m_status = QStringLiteral("nessun monitor esterno comandabile (DDC non trovato)");
        Q_EMIT statusChanged();
        return std::nullopt;
    }
    if (!m_ddcLevel)
        m_ddcLevel = readFirstMonitor(count).value_or(0.5);
    const double level = stepped(*m_ddcLevel, direction, step);
    m_ddcLevel = level;
    // Example: maximum 100 and level 0.6 give the value 60.
    const int value = int(std::lround(m_ddcMax * level));

    QPointer<ExternalDisplays> self(this);
    // The task holds its own reference, so the backend lives until the batch ends.
    std::shared_ptr<DdcBackend> backend = m_backend;
    m_queue.start([self, backend, count, value] {
        bool ok = false;
        for (int monitor = 0; monitor < count; ++monitor) {
            // Twice: some monitors drop the first write after a pause.
            const bool first = backend->writeLuminance(monitor, value);
            const bool second = backend->writeLuminance(monitor, value);
            // The batch counts as accepted if any single write to any monitor succeeded.
            ok = ok || first || second;
        }
        const QString text = QStringLiteral("DDC su %1 monitor: %2 %3")
                                 .arg(count)
                                 .arg(value)
                                 .arg(ok ? QStringLiteral("ok") : QStringLiteral("non accettato"));
        QMetaObject::invokeMethod(
            self.data(),
            [self, text] {
                // The object may be gone by the time the queued status arrives.
                if (!self)
                    return;
                self->m_status = text;
                Q_EMIT self->statusChanged();
            },
            Qt::QueuedConnection);
    });
    return level;
}
