#pragma once

#include "Onboarding/OnboardingFeature.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class Scheduler;

// One page of the feature tour: its rows and the highlight that moves on by itself every 3.4 s,
// wrapping after the last row. A click highlights a row at once and restarts the wait. The page
// starts its rhythm when shown (start()) and stops it when it goes (stop() or destruction).
class FeatureTour : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // Which list: 0 the features step, 1 the integrations step.
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY itemsChanged)
    // OnboardingFeature raw values of the rows, in order.
    Q_PROPERTY(QList<int> items READ items NOTIFY itemsChanged)
    Q_PROPERTY(int index READ index NOTIFY indexChanged)
    // The highlighted feature's raw value.
    Q_PROPERTY(int feature READ feature NOTIFY indexChanged)
    // Counts clicks; a row's ring restarts when it changes.
    Q_PROPERTY(int restart READ restart NOTIFY indexChanged)

public:
    static constexpr double stepSeconds = 3.4;

    explicit FeatureTour(QObject *parent = nullptr);
    FeatureTour(Scheduler &scheduler, QObject *parent = nullptr);
    ~FeatureTour() override;

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void click(int row);

    Q_INVOKABLE static QString title(int feature);
    Q_INVOKABLE static QString subtitle(int feature);
    Q_INVOKABLE static QString symbol(int feature);
    Q_INVOKABLE static QColor tint(int feature);

    int page() const { return m_page; }
    void setPage(int page);
    QList<int> items() const;
    int index() const { return m_index; }
    int feature() const;
    int restart() const { return m_restart; }

Q_SIGNALS:
    void itemsChanged();
    void indexChanged();

private:
    Scheduler &scheduler() const;
    const QList<OnboardingFeature> &features() const;
    void scheduleNext();

    Scheduler *m_scheduler = nullptr;
    int m_page = 0;
    int m_index = 0;
    int m_restart = 0;
    quint64 m_timer = 0;
};
