#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class MissedNotifications;
class NotchModel;

// How the missed views move between two of their pictures, as functions of the frame time: the
// beacon fades in and out over 0.4 s (ease-in-out) as the pill card settles on show and leaves,
// and the earlier messages of an unfolded row drop into place one after another (a spring of
// 0.38 s, critically damped, the first after 0.03 s, then one every 0.045 s).
//
// One per notch model (`of`), stamping every change with the model's clock, so a renderer that
// draws one frame at a given time draws what a running notch shows then; each change keeps the
// model's frames coming until it has settled. What is already there when it starts following
// counts as settled long ago. Main thread only.
class MissedMotion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per notch model: MissedCardSource.motionOf")

    // The beacon's input: the pill card is the current card and on show.
    Q_PROPERTY(bool beaconActive READ beaconActive NOTIFY beaconActiveChanged)

public:
    static constexpr double beaconFade = 0.4;
    static constexpr double subRowResponse = 0.38;

    static MissedMotion *of(NotchModel *model);

    // The ease-in-out timing curve (0.42, 0, 0.58, 1) at x in 0 … 1.
    static double easeInOut(double x);
    // An earlier message at `index`, `elapsed` seconds after its row unfolded: 0 (not yet on
    // screen) → 1 (in place), on the spring after the message's delay.
    static double subRowProgress(int index, double elapsed);
    // The time all `count` messages of a row take to come into place.
    static double subRowsDuration(int count);

    bool beaconActive() const { return m_beaconActive; }
    // The beacon's opacity at `time`: 1 while active, 0 otherwise, eased over 0.4 s between.
    Q_INVOKABLE double beaconShown(double time) const;
    // How far the earlier message at `index` of the unfolded row has come at `time` (0 … 1).
    Q_INVOKABLE double subRowShown(int index, double time) const;

Q_SIGNALS:
    void beaconActiveChanged();

private:
    explicit MissedMotion(NotchModel *model);
    MissedNotifications *list() const;
    void followBeacon(double now);
    void followExpansion(double now);
    void keepFrames(double seconds);

    QPointer<NotchModel> m_model;
    bool m_beaconActive = false;
    double m_beaconFrom = 0;
    double m_beaconTo = 0;
    double m_beaconStart = -1e12;
    QString m_unfolded;
    double m_unfoldedAt = -1e12;
};
