#pragma once

#include "Notch/Views/CardLayout.h"

#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The two closures of a call card's buttons; the controller installs them.
struct CallActions
{
    std::function<void()> accept;
    std::function<void()> decline;
};

// The rules of the call card: the pulse of its avatar (a green glow and two ripple rings, half a
// period apart, each growing from 44 to 66 pt in 1.4 s), the breathing of the answer button,
// and the symbols of a voice or a video call. Times are the frame's, in seconds.
class CallCardLayout : public CardLayout
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Card layouts are made by the front-card switch")

    // A video call (the call record says so): "video.fill" on the detail row and the answer button.
    Q_PROPERTY(bool isVideo READ isVideo NOTIFY cardChanged)
    Q_PROPERTY(QString detailSymbol READ mediaSymbol NOTIFY cardChanged)
    Q_PROPERTY(QString answerSymbol READ mediaSymbol NOTIFY cardChanged)

public:
    explicit CallCardLayout(QObject *parent = nullptr);

    static constexpr double period = 1.4;

    // frac(time / 1.4).
    Q_INVOKABLE static double phase(double time);
    // Ring i (0 or 1) at `phase`: its square side in points and its opacity.
    Q_INVOKABLE static double ringSize(int ring, double phase);
    Q_INVOKABLE static double ringOpacity(int ring, double phase);
    Q_INVOKABLE static double glowOpacity(double phase);
    // 1 + 0.05 sin(2π t / 1.4), the answer button's breathing.
    Q_INVOKABLE static double answerScale(double time);

    Q_INVOKABLE void accept() const;
    Q_INVOKABLE void decline() const;
    // The controller's closures for every call card; empty ones do nothing.
    static void setActions(CallActions actions);

    bool isVideo() const;
    QString mediaSymbol() const;
};
