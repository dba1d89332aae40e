#pragma once

#include "Support/Scheduler.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The copy button's state: pressed, it shows "Copiata" for 1.6 s. Each press starts its own
// reset, so two presses 1 s apart show "Copiata" until 1.6 s after the first (the first reset
// clears it), as the button has always behaved.
class CopyFeedback : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The button shows its copied look.
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)

public:
    static constexpr double showSeconds = 1.6;

    explicit CopyFeedback(QObject *parent = nullptr);
    ~CopyFeedback() override;

    // Call after the action ran.
    Q_INVOKABLE void pressed();

    bool copied() const { return m_copied; }

Q_SIGNALS:
    void copiedChanged();

private:
    void setCopied(bool copied);

    Scheduler &m_scheduler;
    bool m_copied = false;
    QList<TimerId> m_resets;
};
