#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The rules of the reply views (ReplyViewRules) as the views bind to them. States are
// ReplyState::Case as a number: 0 editing, 1 sending, 2 sent, 3 failed.
class ReplyViewStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ReplyViewStyle(QObject *parent = nullptr) : QObject(parent) {}
    static ReplyViewStyle *create(QQmlEngine *, QJSEngine *) { return new ReplyViewStyle; }

    Q_INVOKABLE static bool canSend(int state, const QString &draft);
    Q_INVOKABLE static QStringList emojis();
    Q_INVOKABLE static bool acceptsReaction(int state);
    Q_INVOKABLE static bool pillLit(int state, bool hovering, bool replying);
    Q_INVOKABLE static QString pillIcon(bool typing, int state, const QString &draft);
    Q_INVOKABLE static QString pillTooltip(bool typing);
    Q_INVOKABLE static double focusDelay(double delay, bool reducedMotion);
    Q_INVOKABLE static double emojiFill(bool chosen, bool hovering);
    Q_INVOKABLE static double emojiScale(bool hovering, bool busy);
    Q_INVOKABLE static double emojiOpacity(bool busy, bool chosen);
    Q_INVOKABLE static QColor failureRed();
    // The width of "Rispondi" in the pill's 15 pt semibold font, rounded up, plus 1; measured on
    // first use and kept for the process (a later language change does not measure again).
    Q_INVOKABLE static double replyLabelWidth();
    // "Inviato a <name>".
    Q_INVOKABLE static QString sentText(const QString &name);

};
