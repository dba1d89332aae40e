#pragma once

#include "Notch/Core/NotchNotification.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// Which card view draws the notch's current card, and under which identity it enters and
// leaves. Chosen by the card's kind and the payloads it carries; a kind whose payload is
// missing falls back to the standard rule, so every record gets a card.
class FrontCardSwitch : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The current card (a NotchNotification), or nothing.
    Q_PROPERTY(QVariant notification READ notification WRITE setNotification NOTIFY notificationChanged)
    // The root view has a meeting monitor.
    Q_PROPERTY(bool hasMeetingMonitor READ hasMeetingMonitor WRITE setHasMeetingMonitor NOTIFY inputsChanged)
    // The model's phase is retracting (the morph then stays complete).
    Q_PROPERTY(bool retracting READ retracting WRITE setRetracting NOTIFY inputsChanged)
    // The blob's width this frame, in points: drives the placeholder morph.
    Q_PROPERTY(double blobWidth READ blobWidth WRITE setBlobWidth NOTIFY blobWidthChanged)

    // The chosen view's QML name ("NotificationCard", "PendingMorphCard", "MediaCard" …).
    Q_PROPERTY(QString viewName READ viewName NOTIFY choiceChanged)
    // The QML file drawing it: the chosen view when the build has it, else the standard rule's.
    Q_PROPERTY(QUrl viewUrl READ viewUrl NOTIFY choiceChanged)
    // The identity under which the card is replaced: empty when the view has none (it then
    // changes only with the branch).
    Q_PROPERTY(QString identity READ identity NOTIFY choiceChanged)
    // The morph progress of a PendingMorphCard, 0 … 1.
    Q_PROPERTY(double morphProgress READ morphProgress NOTIFY morphProgressChanged)

public:
    enum class View {
        Media, Tray, Device, AIAsk, Call, MissedList, MacBattery, MissedPill, Phone, Meeting, AIUsage,
        Connection, FeedbackSent, UpdateCelebration, Message, Pomodoro, PomodoroSetup, PomodoroCountdown,
        Notification, PendingMorph
    };
    Q_ENUM(View)

    struct Choice
    {
        View view = View::Notification;
        QString identity; // empty: no explicit identity
        bool operator==(const Choice &) const = default;
    };

    explicit FrontCardSwitch(QObject *parent = nullptr);

    // The table of the switch, for any record.
    static Choice choose(const NotchNotification &n, bool hasMeetingMonitor);
    // The standard rule alone: the notification card, or the morph for a placeholder and for a
    // card grown from one that needs no full controls.
    static Choice standardRule(const NotchNotification &n);
    static QString viewName(View view);
    // Where the build keeps a view's QML file; empty when this build has no such view yet.
    static QUrl viewUrl(View view);

    QVariant notification() const { return m_notification; }
    void setNotification(const QVariant &notification);
    bool hasMeetingMonitor() const { return m_hasMeetingMonitor; }
    void setHasMeetingMonitor(bool has);
    bool retracting() const { return m_retracting; }
    void setRetracting(bool retracting);
    double blobWidth() const { return m_blobWidth; }
    void setBlobWidth(double width);

    QString viewName() const { return viewName(m_resolved.view); }
    QUrl viewUrl() const { return viewUrl(m_resolved.view); }
    QString identity() const { return m_resolved.identity; }
    double morphProgress() const { return m_morphProgress; }

Q_SIGNALS:
    void notificationChanged();
    void inputsChanged();
    void blobWidthChanged();
    void choiceChanged();
    void morphProgressChanged();

private:
    void refresh();

    QVariant m_notification;
    std::optional<NotchNotification> m_card;
    bool m_hasMeetingMonitor = false;
    bool m_retracting = false;
    double m_blobWidth = 0;
    Choice m_resolved;
    double m_morphProgress = 0;
};
