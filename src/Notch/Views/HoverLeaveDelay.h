#pragma once

#include "Support/Scheduler.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// A hover that lets go a moment late: `hovering` turns on as soon as the pointer is `inside` and
// off only `delay` seconds after it left, so a pointer that slips out and back in within the
// delay changes nothing. The wait runs on the Scheduler and ends with the object.
class HoverLeaveDelay : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The pointer is over the area (the view writes it).
    Q_PROPERTY(bool inside READ inside WRITE setInside NOTIFY insideChanged)
    // Seconds the hover outlasts the pointer; default 0.09.
    Q_PROPERTY(double delay READ delay WRITE setDelay NOTIFY delayChanged)
    Q_PROPERTY(bool hovering READ hovering NOTIFY hoveringChanged)

public:
    explicit HoverLeaveDelay(QObject *parent = nullptr);
    ~HoverLeaveDelay() override;

    bool inside() const { return m_inside; }
    void setInside(bool inside);
    double delay() const { return m_delay; }
    void setDelay(double delay);
    bool hovering() const { return m_hovering; }

Q_SIGNALS:
    void insideChanged();
    void delayChanged();
    void hoveringChanged();

private:
    void setHovering(bool hovering);
    void cancelLeave();

    bool m_inside = false;
    double m_delay = 0.09;
    bool m_hovering = false;
    TimerId m_leave = 0;
};
