#include "Tray/AirDropSender.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcAirDrop, "quillanthor.tray.airdrop", QtWarningMsg)

ShareService::Lookup ShareService::systemLookup()
{
    return [] {
        qCDebug(lcAirDrop) << "no AirDrop on this system: sending is off";
        return std::unique_ptr<ShareService>();
    };
}

AirDropSender::AirDropSender(ShareService::Lookup lookup, QObject *parent) : QObject(parent), m_lookup(std::move(lookup))
{
}

AirDropSender::~AirDropSender() = default;

std::unique_ptr<AirDropSender> AirDropSender::create()
{
    return std::make_unique<AirDropSender>();
}

bool AirDropSender::send(const QList<QUrl> &files, std::function<void(bool shared)> done)
{
    if (files.isEmpty() || !m_lookup)
        return false;
    std::unique_ptr<ShareService> service = m_lookup();
    if (!service || !service->canPerform(files))
        return false;
    m_service = std::move(service);
    m_onFinish = std::move(done);
    QPointer<AirDropSender> self(this);
    m_service->perform(files, [self](bool shared) {
        // The report may come from any thread; the guard is read on the main thread only.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, shared] {
                if (self)
                    self->finish(shared);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void AirDropSender::finish(bool shared)
{
    std::function<void(bool)> done = std::exchange(m_onFinish, nullptr);
    m_service.reset();
    if (done)
        done(shared);
}
