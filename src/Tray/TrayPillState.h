#pragma once

#include "Support/Scheduler.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The timed view state of the toolbar's icon pill: the tap counter that bounces its icon and
// the done state that shows the done symbol for a moment after a click. The animations are the
// view's; the times are here, on the scheduler, so they run in virtual time in tests.
class TrayIconPillState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY changed)
    // The symbol shown for a moment after a click; empty: no done state.
    Q_PROPERTY(QString doneSymbol READ doneSymbol WRITE setDoneSymbol NOTIFY changed)
    Q_PROPERTY(bool hovering READ hovering WRITE setHovering NOTIFY changed)
    // Grows on each click and each enabled hover: every change bounces the icon.
    Q_PROPERTY(int taps READ taps NOTIFY changed)
    Q_PROPERTY(bool done READ done NOTIFY changed)

public:
    static constexpr double doneSeconds = 1.4;

    explicit TrayIconPillState(QObject *parent = nullptr);
    ~TrayIconPillState() override;

    // The first reveal of the icon starts this long after the pill shows (index × 0.05 + 0.06).
    Q_INVOKABLE static double revealDelay(int index) { return index * 0.05 + 0.06; }
    // The reveal modifier starts index × 0.05 s after the pill shows.
    Q_INVOKABLE static double slideDelay(int index) { return index * 0.05; }
    // The first reveal's spring has settled this long after it starts.
    static constexpr double revealSeconds = 0.35;
    // Whether the first reveal is over `seconds` after the pill showed (no index: never needed).
    static bool revealDone(int index, double seconds) { return index < 0 || seconds >= revealDelay(index) + revealSeconds; }

    // A click: bounce, then `clicked` (the pill's action), then the done state when it has one.
    Q_INVOKABLE void click();

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    QString doneSymbol() const { return m_doneSymbol; }
    void setDoneSymbol(const QString &symbol);
    bool hovering() const { return m_hovering; }
    void setHovering(bool hovering);
    int taps() const { return m_taps; }
    bool done() const { return m_done; }

Q_SIGNALS:
    void changed();
    void clicked();

private:
    bool m_enabled = true;
    QString m_doneSymbol;
    bool m_hovering = false;
    int m_taps = 0;
    bool m_done = false;
    TimerId m_reset = 0;
};

// The text pill's press: it dips for 0.12 s after each click.
class TrayTextPillState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY changed)
    Q_PROPERTY(bool pressed READ pressed NOTIFY changed)

public:
    static constexpr double pressSeconds = 0.12;

    explicit TrayTextPillState(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE void click();

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool pressed() const { return m_pressed; }

Q_SIGNALS:
    void changed();
    void clicked();

private:
    bool m_enabled = true;
    bool m_pressed = false;
};
