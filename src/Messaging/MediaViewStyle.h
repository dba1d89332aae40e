#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The rules of the message media views (MediaViewRules) as the views bind to them. Kinds are
// MessageMedia::Kind as a number (0 photo, 1 video, 2 gif, 3 sticker, 4 voice); a length of 0
// is unknown.
class MediaViewStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit MediaViewStyle(QObject *parent = nullptr) : QObject(parent) {}
    static MediaViewStyle *create(QQmlEngine *, QJSEngine *) { return new MediaViewStyle; }

    Q_INVOKABLE static double thumbScale(int index);
    Q_INVOKABLE static double thumbRotation(int index);
    Q_INVOKABLE static double thumbOffset(int index);
    Q_INVOKABLE static QString thumbBadge(int kind, bool front, bool hasImage);
    Q_INVOKABLE static QString placeholderSymbol(int kind);
    Q_INVOKABLE static QString voiceTooltip(bool hasVoice, bool gaveUp, bool active);
    // "" when no label shows.
    Q_INVOKABLE static QString voiceTimeLabel(double duration, bool active, double elapsed);
    Q_INVOKABLE static double voiceProgress(double duration, bool active, double elapsed);

};
