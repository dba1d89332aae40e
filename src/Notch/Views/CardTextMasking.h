#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Whether cards must hide message text right now, and the texts they show instead.
// Two owners feed it: the controller sets `lockTextHidden` while the Mac is locked with
// "hideTextWhenLocked" on; the meeting monitor sets `sharingHidesText` while the screen is
// shared with "hideTextWhileSharing" on. Cards read `masked` on every redraw.
// `lockTextHidden` is the process-wide lockedTextHidden() flag that card sizing reads: set it
// here, so the views hear of the change (this also sets the flag).
class CardTextMasking : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // True while the screen is locked and locked text is to be hidden. Default false.
    Q_PROPERTY(bool lockTextHidden READ lockTextHidden WRITE setLockTextHidden NOTIFY lockTextHiddenChanged)
    // True while a running meeting shares the screen and shared text is to be hidden. Default false.
    Q_PROPERTY(bool sharingHidesText READ sharingHidesText WRITE setSharingHidesText NOTIFY sharingHidesTextChanged)
    // Either of the two: message texts are masked.
    Q_PROPERTY(bool masked READ masked NOTIFY maskedChanged)

public:
    explicit CardTextMasking(QObject *parent = nullptr);

    static CardTextMasking &shared();
    static CardTextMasking *create(QQmlEngine *, QJSEngine *);

    // "Nuova notifica" in place of a non-empty title while masked, else the title.
    Q_INVOKABLE QString maskedTitle(const QString &title) const;
    // "Testo nascosto durante la condivisione" in place of a non-empty body while masked.
    Q_INVOKABLE QString maskedBody(const QString &body) const;
    // "1 notifica" for a count of 1 or less, else the count followed by " notifiche".
    Q_INVOKABLE static QString notificationCountText(int count);
    // The title shown in place of a masked one.
    Q_INVOKABLE static QString newNotificationLabel();
    // The tooltip and accessible label of the hidden-text line.
    Q_INVOKABLE static QString hiddenTextLabel();

    bool lockTextHidden() const;
    void setLockTextHidden(bool hidden);
    bool sharingHidesText() const { return m_sharingHidesText; }
    void setSharingHidesText(bool hides);
    bool masked() const { return lockTextHidden() || m_sharingHidesText; }

Q_SIGNALS:
    void lockTextHiddenChanged();
    void sharingHidesTextChanged();
    void maskedChanged();

private:
    bool m_sharingHidesText = false;
};

// The shared masking state's texts, for C++ callers.
QString maskedTitle(const QString &title);
QString maskedBody(const QString &body);
QString notificationCountText(int count);
