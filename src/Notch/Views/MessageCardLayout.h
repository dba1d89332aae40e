#pragma once

#include "Notch/Views/CardLayout.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

class MotionPreference;

// The rules of the program's own message card: one line of its title, or (for the greeting and
// the goodbye, `wave`) the title in capitals twice round a ring about a waving hand, the ring
// turning 24° a second unless motion is reduced (by the system or in the application).
class MessageCardLayout : public CardLayout
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Card layouts are made by the front-card switch")

    Q_PROPERTY(QString text READ text NOTIFY cardChanged)
    Q_PROPERTY(bool wave READ wave NOTIFY cardChanged)
    // "<TEXT> · <TEXT> · ".
    Q_PROPERTY(QString ringText READ ringText NOTIFY cardChanged)

public:
    explicit MessageCardLayout(QObject *parent = nullptr);

    static QString ringText(const QString &text);
    // Degrees at frame time `time` (seconds since 2001).
    static double rotation(double time, bool reduced);
    // The ring's turn now, read from the shared motion preference at each call.
    Q_INVOKABLE double rotationAt(double time) const;

    // Tests hand in their own preference; null restores the shared one.
    static void setMotion(MotionPreference *motion);

    QString text() const { return card().title; }
    bool wave() const { return card().wave; }
    QString ringText() const { return ringText(text()); }
};
