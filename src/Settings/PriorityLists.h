#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AppPriority;

// The two priority lists of the appearance pane over the process's AppPriority: the ranked
// notification applications and the live tabs, as rows, and the one move a released drag commits.
class PriorityLists : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // {id, title, icon (a QImage)} per ranked application, in rank order.
    Q_PROPERTY(QVariantList appRows READ appRows NOTIFY appRowsChanged)
    // {id, title, glyph, tint ("ink" for the settings ink)} per live tab, in the stored order.
    Q_PROPERTY(QVariantList liveRows READ liveRows NOTIFY liveRowsChanged)

public:
    explicit PriorityLists(QObject *parent = nullptr);

    // A drag of the application list ended: from its start index to its slot.
    Q_INVOKABLE void moveApp(int from, int to);
    Q_INVOKABLE void moveLiveTab(int from, int to);

    QVariantList appRows() const;
    QVariantList liveRows() const;

Q_SIGNALS:
    void appRowsChanged();
    void liveRowsChanged();

private:
    AppPriority &priority() const;
};
