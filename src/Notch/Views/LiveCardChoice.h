#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Notch/Views/CardLayout.h"
#include "Notch/Views/CardRender.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Which view draws a card inside the leaving card and the live-tab cross-fade: the live view of
// its kind (media, meeting, AI usage, Pomodoro) or else the notification card. A live view this
// build does not have yet falls back to the notification card; a meeting without a meeting
// monitor and an AI usage card without usage draw nothing.
class LiveCardChoice : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(NotchNotification card READ card WRITE setCard NOTIFY cardChanged)
    Q_PROPERTY(bool hasMeetingMonitor READ hasMeetingMonitor WRITE setHasMeetingMonitor NOTIFY hasMeetingMonitorChanged)
    Q_PROPERTY(CardRender *render READ render WRITE setRender NOTIFY renderChanged)
    // The view's QML file; empty when nothing is drawn. Changes only when another view is chosen:
    // a new card for the same view reaches it through its rules object.
    Q_PROPERTY(QUrl viewUrl READ viewUrl NOTIFY viewChanged)
    Q_PROPERTY(QString viewName READ viewName NOTIFY viewChanged)
    // The rules object the view is loaded with (owned here).
    Q_PROPERTY(CardLayout *layout READ layout NOTIFY viewChanged)

public:
    explicit LiveCardChoice(QObject *parent = nullptr);

    // The view name for `card`; empty for nothing.
    static QString viewFor(const NotchNotification &card, bool hasMeetingMonitor);

    NotchNotification card() const { return m_card; }
    void setCard(const NotchNotification &card);
    bool hasMeetingMonitor() const { return m_hasMeetingMonitor; }
    void setHasMeetingMonitor(bool has);
    CardRender *render() const { return m_render; }
    void setRender(CardRender *render);
    QUrl viewUrl() const { return m_url; }
    QString viewName() const { return m_name; }
    CardLayout *layout() const { return m_layout; }

Q_SIGNALS:
    void cardChanged();
    void hasMeetingMonitorChanged();
    void renderChanged();
    void viewChanged();

private:
    void refresh();

    NotchNotification m_card;
    bool m_hasMeetingMonitor = false;
    QPointer<CardRender> m_render;
    QString m_name;
    QUrl m_url;
    CardLayout *m_layout = nullptr;
};
