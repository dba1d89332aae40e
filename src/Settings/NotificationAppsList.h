#pragma once

#include "Notifications/NotificationApps.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class SettingsHost;

// The notification pane's application group as its view reads it: the search, the rows shown
// (collapsed to eight of nine or more while nothing is typed), the counts and the texts. The
// query and `showAll` are the group's own state and start empty and false.
class NotificationAppsList : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(SettingsHost *host READ host WRITE setHost NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(bool showAll READ showAll WRITE setShowAll NOTIFY changed)
    // The rows shown: {bundleID, name, icon (a QImage or nothing), isOn}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // No application is known at all.
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    // The query matches nothing.
    Q_PROPERTY(bool noMatch READ noMatch NOTIFY changed)
    Q_PROPERTY(bool offersShowAll READ offersShowAll NOTIFY changed)
    Q_PROPERTY(QString showAllTitle READ showAllTitle NOTIFY changed)
    // "12 app" or "12 app · 3 spente".
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString footer READ footer NOTIFY changed)
    // The settings window is open: each time it opens (and when the group appears open) the
    // application list is read again 0.12 s later.
    Q_PROPERTY(bool windowOpen READ windowOpen WRITE setWindowOpen NOTIFY windowOpenChanged)

public:
    explicit NotificationAppsList(QObject *parent = nullptr);

    // An application's switch was flipped.
    Q_INVOKABLE void setShown(const QString &bundleID, bool on);

    SettingsHost *host() const { return m_host; }
    void setHost(SettingsHost *host);
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    bool showAll() const { return m_showAll; }
    void setShowAll(bool showAll);
    QVariantList rows() const;
    bool empty() const;
    bool noMatch() const;
    bool offersShowAll() const;
    QString showAllTitle() const;
    QString countText() const;
    QString footer() const;
    bool windowOpen() const { return m_windowOpen; }
    void setWindowOpen(bool open);

    // The pause before the list is read again.
    static constexpr double reloadDelay = 0.12;

Q_SIGNALS:
    void changed();
    void windowOpenChanged();

private:
    QList<NotificationApp> listed() const;
    QList<NotificationApp> matching() const;

    QPointer<SettingsHost> m_host;
    QString m_query;
    bool m_showAll = false;
    bool m_windowOpen = false;
    quint64 m_reload = 0;
};
