#include "Platform/ScreenCastWatch.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QLoggingCategory>
#include <QXmlStreamReader>

Q_LOGGING_CATEGORY(lcScreenCast, "quillanthor.platform.screencast", QtWarningMsg)

namespace {

const QString screenCastStreamInterface = QStringLiteral("org.gnome.Mutter.ScreenCast.Stream");
const QString screenCastSessionInterface = QStringLiteral("org.gnome.Mutter.ScreenCast.Session");
// An introspection document lists a handful of nodes; more than this is not one to trust.
constexpr int maxChildNodes = 4096;

} // namespace

std::unique_ptr<ScreenCastWatch> ScreenCastWatch::create()
{
    return std::make_unique<MutterScreenCastWatch>(QDBusConnection::sessionBus());
}

MutterScreenCastWatch::MutterScreenCastWatch(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus))
{
}

bool MutterScreenCastWatch::start()
{
    if (m_started)
        return true;
    if (!m_bus.isConnected()) {
        qCInfo(lcScreenCast) << "no session bus: screen casts are not seen";
        return false;
    }
    m_started = true;
    auto *owner = new QDBusServiceWatcher(service, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this, &MutterScreenCastWatch::streamsMayHaveChanged);
    // Any object path: each stream and session is an object of its own.
    m_bus.connect(service, QString(), screenCastStreamInterface, QStringLiteral("PipeWireStreamAdded"), this,
                  SLOT(streamsMayHaveChanged()));
    m_bus.connect(service, QString(), screenCastSessionInterface, QStringLiteral("Closed"), this,
                  SLOT(streamsMayHaveChanged()));
    streamsMayHaveChanged();
    return true;
}

void MutterScreenCastWatch::streamsMayHaveChanged()
{
    const int generation = ++m_generation;
    const QDBusMessage call = QDBusMessage::createMethodCall(service, streamsPath,
                                                             QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                             QStringLiteral("Introspect"));
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation](QDBusPendingCallWatcher *finished) { streamsRead(finished, generation); });
}

void MutterScreenCastWatch::streamsRead(QDBusPendingCallWatcher *watcher, int generation)
{
    watcher->deleteLater();
    // A later read is on its way: it has the newer answer.
    if (generation != m_generation)
        return;
    const QDBusPendingReply<QString> reply = *watcher;
    // No service, or no stream folder: nothing is cast.
    const QStringList streams = reply.isError() ? QStringList() : childNodes(reply.value());
    qCDebug(lcScreenCast) << "screen-cast streams:" << streams;
    setCasting(!streams.isEmpty());
}

void MutterScreenCastWatch::setCasting(bool casting)
{
    if (casting == m_casting)
        return;
    m_casting = casting;
    qCDebug(lcScreenCast) << (casting ? "the screen is being cast" : "the screen cast ended");
    if (onChange)
        onChange();
}

QStringList MutterScreenCastWatch::childNodes(const QString &introspection)
{
    QXmlStreamReader xml(introspection);
    QStringList names;
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1 && xml.name() != QLatin1String("node"))
                return {};
            if (depth == 2 && xml.name() == QLatin1String("node")) {
                const QString name = xml.attributes().value(QLatin1String("name")).toString();
                if (!name.isEmpty() && names.size() < maxChildNodes)
                    names << name;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return xml.hasError() ? QStringList() : names;
}
