#include "Notch/Views/CardTextMasking.h"

#include "Notch/Core/LockedTextHidden.h"

#include <QCoreApplication>
#include <QQmlEngine>

CardTextMasking::CardTextMasking(QObject *parent) : QObject(parent)
{
}

CardTextMasking &CardTextMasking::shared()
{
    static CardTextMasking *instance = new CardTextMasking(QCoreApplication::instance());
    return *instance;
}

CardTextMasking *CardTextMasking::create(QQmlEngine *, QJSEngine *)
{
    CardTextMasking *instance = &shared();
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}

QString CardTextMasking::maskedTitle(const QString &title) const
{
    if (masked() && !title.isEmpty())
        return newNotificationLabel();
    return title;
}

QString CardTextMasking::maskedBody(const QString &body) const
{
    if (masked() && !body.isEmpty())
        return hiddenTextLabel();
    return body;
}

QString CardTextMasking::notificationCountText(int count)
{
    if (count <= 1)
        return QCoreApplication::translate("CardTextMasking", "1 notifica");
    return QCoreApplication::translate("CardTextMasking", "%1 notifiche").arg(count);
}

QString CardTextMasking::newNotificationLabel()
{
    return QCoreApplication::translate("CardTextMasking", "Nuova notifica");
}

QString CardTextMasking::hiddenTextLabel()
{
    return QCoreApplication::translate("CardTextMasking", "Testo nascosto durante la condivisione");
}

bool CardTextMasking::lockTextHidden() const
{
    return lockedTextHidden();
}

void CardTextMasking::setLockTextHidden(bool hidden)
{
    if (lockedTextHidden() == hidden)
        return;
    const bool wasMasked = masked();
    setLockedTextHidden(hidden);
    Q_EMIT lockTextHiddenChanged();
    if (masked() != wasMasked)
        Q_EMIT maskedChanged();
}

void CardTextMasking::setSharingHidesText(bool hides)
{
    if (m_sharingHidesText == hides)
        return;
    const bool wasMasked = masked();
    m_sharingHidesText = hides;
    Q_EMIT sharingHidesTextChanged();
    if (masked() != wasMasked)
        Q_EMIT maskedChanged();
}

QString maskedTitle(const QString &title)
{
    return CardTextMasking::shared().maskedTitle(title);
}
QString maskedBody(const QString &body)
{
    return CardTextMasking::shared().maskedBody(body);
}
QString notificationCountText(int count)
{
    return CardTextMasking::notificationCountText(count);
}
