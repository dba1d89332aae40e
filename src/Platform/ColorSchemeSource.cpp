#include "Platform/ColorSchemeSource.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPalette>

Q_LOGGING_CATEGORY(lcColorScheme, "quillanthor.platform.colorscheme", QtWarningMsg)

namespace {

ColorSchemeSource *installedSource = nullptr;

const QString kPortalName = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");

// The portal wraps its answer in one or two variants depending on its version.
QVariant unwrap(QVariant value)
{
    for (int depth = 0;
         depth < 3 && value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth)
        value = value.value<QDBusVariant>().variant();
    return value;
}

bool paletteIsDark()
{
    if (!qGuiApp)
        return false;
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightnessF() < palette.color(QPalette::WindowText).lightnessF();
}

} // namespace

ColorSchemeSource &ColorSchemeSource::shared()
{
    if (installedSource)
        return *installedSource;
    static auto *portal = new PortalColorScheme(QDBusConnection::sessionBus());
    return *portal;
}

void ColorSchemeSource::setShared(ColorSchemeSource *source)
{
    installedSource = source;
}

PortalColorScheme::PortalColorScheme(QDBusConnection session, QObject *parent)
    : ColorSchemeSource(parent), m_session(std::move(session))
{
    if (!m_session.isConnected()) {
        qCInfo(lcColorScheme) << "no session bus: the colour scheme follows Qt's palette";
        return;
    }
    if (!m_session.connect(kPortalName, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"), this,
                           SLOT(settingChanged(QDBusMessage))))
        qCWarning(lcColorScheme) << "cannot follow the portal's SettingChanged signal";
    readPortal();
}

bool PortalColorScheme::dark() const
{
    return m_portalDark ? *m_portalDark : paletteIsDark();
}

void PortalColorScheme::readPortal()
{
    const QDBusMessage call =
        QDBusMessage::createMethodCall(kPortalName, kPortalPath, kSettingsInterface, QStringLiteral("Read"))
        << kAppearance << kColorScheme;
    auto *pending = new QDBusPendingCallWatcher(m_session.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *watcher) {
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            qCDebug(lcColorScheme) << "no portal colour scheme:" << reply.errorName();
            return;
        }
        apply(reply.arguments().first());
    });
}

void PortalColorScheme::settingChanged(const QDBusMessage &message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() != 3 || arguments[0].metaType() != QMetaType::fromType<QString>()
        || arguments[1].metaType() != QMetaType::fromType<QString>()) {
        qCWarning(lcColorScheme) << "portal SettingChanged from" << message.service() << "has another shape; ignored";
        return;
    }
    if (arguments[0].toString() == kAppearance && arguments[1].toString() == kColorScheme)
        apply(arguments[2]);
}

void PortalColorScheme::apply(const QVariant &wrapped)
{
    const QVariant value = unwrap(wrapped);
    if (value.metaType() != QMetaType::fromType<uint>()) {
        qCWarning(lcColorScheme) << "portal color-scheme is not an unsigned number:" << value.metaType().name()
                                 << "; ignored";
        return;
    }
    const bool wasDark = dark();
    m_portalDark = value.toUInt() == 1;
    if (dark() != wasDark)
        Q_EMIT changed();
}
