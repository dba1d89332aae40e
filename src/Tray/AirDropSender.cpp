/*
 * Sends files through a NearbySender to its current device. Each send gets a number, and the
 * service's completion is queued to the main thread and passed to finish(), which acts only for
 * the latest number. A QPointer drops completions that arrive after the sender is destroyed.
 */
#include "Tray/AirDropSender.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcAirDrop, "quillanthor.tray.send", QtWarningMsg)

AirDropSender::AirDropSender(std::unique_ptr<NearbySender> nearby, QObject *parent)
    : QObject(parent), m_nearby(nearby ? std::move(nearby) : NearbySender::createDefault())
{
    // Device changes reach the tray as targetChanged(), so targetName() can be read again.
    connect(m_nearby.get(), &NearbySender::deviceChanged, this, &AirDropSender::targetChanged);
}

AirDropSender::~AirDropSender() = default;

std::unique_ptr<AirDropSender> AirDropSender::create()
{
    return std::make_unique<AirDropSender>();
}

std::optional<QString> AirDropSender::targetName() const
{
    const std::optional<NearbyDevice> device = m_nearby->device();
    if (!device)
        return std::nullopt;
    return device->name;
}

bool AirDropSender::send(const QList<QUrl> &files, std::function<void(bool shared)> done)
{
    const std::optional<NearbyDevice> device = m_nearby->device();
    // When the file list is empty or no device is near, `done` is not stored and is never called.
    if (files.isEmpty() || !device) {
        qCDebug(lcAirDrop) << "no nearby device to send to";
        return false;
    }
    // The number is raised before the service answers. Even a send that fails to start makes an
    // earlier pending completion stale: for example, send 1 is pending, send 2 is numbered 2, and
    // the report for 1 is then ignored.
    const quint64 send = ++m_sends;
    QPointer<AirDropSender> self(this);
    const bool started = m_nearby->send(*device, files, [self, send](bool shared) {
        // Queued, so a service that answers within send() still reports after it returned.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, send, shared] {
                if (self)
                    self->finish(send, shared);
            },
            Qt::QueuedConnection);
    });
    if (!started)
        return false;
    // `done` is stored only once the service has started.
    m_onFinish = std::move(done);
    m_sending = true;
    return true;
}

void AirDropSender::finish(quint64 send, bool shared)
{
    // A send replaced by a newer one reports nothing.
    if (send != m_sends)
        return;
    m_sending = false;
    // The callback is taken out before it runs, so `done` may start a new send without it being
    // overwritten.
    if (std::function<void(bool)> done = std::exchange(m_onFinish, nullptr))
        done(shared);
}
