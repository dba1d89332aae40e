#include "Platform/AccessibilitySwitch.h"

#include <QDBusArgument>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAccessibilitySwitch, "quillanthor.platform.accessibilityswitch", QtWarningMsg)

namespace {

AccessibilitySwitch *installedSwitch = nullptr;

const QString kLauncherName = QStringLiteral("org.a11y.Bus");
const QString kLauncherPath = QStringLiteral("/org/a11y/bus");
const QString kStatusInterface = QStringLiteral("org.a11y.Status");
const QString kEnabled = QStringLiteral("IsEnabled");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace

AccessibilitySwitch &AccessibilitySwitch::shared()
{
    if (installedSwitch)
        return *installedSwitch;
    static auto *desktop = new DesktopAccessibilitySwitch(QDBusConnection::sessionBus());
    return *desktop;
}

void AccessibilitySwitch::setShared(AccessibilitySwitch *accessibility)
{
    installedSwitch = accessibility;
}

DesktopAccessibilitySwitch::DesktopAccessibilitySwitch(QDBusConnection session, QObject *parent)
    : AccessibilitySwitch(parent), m_session(std::move(session))
{
    if (!m_session.isConnected()) {
        qCInfo(lcAccessibilitySwitch) << "no session bus: no accessibility switch";
        m_state = State::absent;
        return;
    }
    auto *watcher = new QDBusServiceWatcher(kLauncherName, m_session, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { read(); });
    if (!m_session.connect(kLauncherName, kLauncherPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                           SLOT(propertiesChanged(QDBusMessage))))
        qCWarning(lcAccessibilitySwitch) << "cannot follow the accessibility switch";
    read();
}

void DesktopAccessibilitySwitch::read()
{
    const quint64 generation = ++m_reads;
    // A look must not start the launcher: a desktop session starts it, and its name's owner
    // tells when it comes.
    QDBusMessage call = QDBusMessage::createMethodCall(kLauncherName, kLauncherPath, kProperties, QStringLiteral("Get"))
        << kStatusInterface << kEnabled;
    call.setAutoStartService(false);
    auto *pending = new QDBusPendingCallWatcher(m_session.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, generation](QDBusPendingCallWatcher *watcher) {
        watcher->deleteLater();
        if (generation != m_reads)
            return;
        const QDBusMessage reply = watcher->reply();
        if (reply.type() != QDBusMessage::ReplyMessage) {
            qCInfo(lcAccessibilitySwitch).noquote() << "no accessibility bus launcher:" << reply.errorName();
            setState(State::absent);
            return;
        }
        const QVariant value = reply.arguments().size() == 1 && reply.arguments().first().canConvert<QDBusVariant>()
            ? reply.arguments().first().value<QDBusVariant>().variant()
            : QVariant();
        if (value.metaType() != QMetaType::fromType<bool>()) {
            qCWarning(lcAccessibilitySwitch) << reply.service() << "answered IsEnabled with something else; ignored";
            return;
        }
        setState(value.toBool() ? State::on : State::off);
    });
}

bool DesktopAccessibilitySwitch::switchOn()
{
    if (m_state == State::absent || !m_session.isConnected())
        return false;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(kLauncherName, kLauncherPath, kProperties, QStringLiteral("Set"))
        << kStatusInterface << kEnabled << QVariant::fromValue(QDBusVariant(true));
    auto *pending = new QDBusPendingCallWatcher(m_session.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *watcher) {
        watcher->deleteLater();
        if (watcher->isError())
            qCWarning(lcAccessibilitySwitch).noquote()
                << "the accessibility switch was refused:" << watcher->error().message();
        // Whatever the answer, the launcher's own value is the truth.
        read();
    });
    return true;
}

void DesktopAccessibilitySwitch::propertiesChanged(const QDBusMessage &message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() != 3 || arguments[0].metaType() != QMetaType::fromType<QString>()) {
        qCWarning(lcAccessibilitySwitch) << "PropertiesChanged of another shape from" << message.service() << "; ignored";
        return;
    }
    if (arguments[0].toString() != kStatusInterface)
        return;
    const QVariantMap changed = qdbus_cast<QVariantMap>(arguments[1]);
    const QStringList invalidated = qdbus_cast<QStringList>(arguments[2]);
    const auto value = changed.constFind(kEnabled);
    if (value != changed.constEnd() && value->metaType() == QMetaType::fromType<bool>()) {
        ++m_reads; // a read on its way is older than this
        setState(value->toBool() ? State::on : State::off);
    } else if (value != changed.constEnd() || invalidated.contains(kEnabled)) {
        read();
    }
}

void DesktopAccessibilitySwitch::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    qCDebug(lcAccessibilitySwitch) << "accessibility switch" << int(state);
    Q_EMIT changed();
}
