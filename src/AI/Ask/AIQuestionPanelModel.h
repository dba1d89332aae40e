#pragma once

#include "AI/Ask/AIAskPending.h"
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>


// The question panel's rules: what it shows of the held ask's current question, the ticked
// options, what Return and the send buttons send, and the panel's size. Answers leave through
// AIAskActions. A new panel (and model) is made for every question step, so the ticks start
// empty each time.
class AIQuestionPanelModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The held ask.
    Q_PROPERTY(QObject *pending READ pendingObject WRITE setPendingObject NOTIFY pendingChanged)

    Q_PROPERTY(QString question READ question NOTIFY changed)
    Q_PROPERTY(QString header READ header NOTIFY changed)
    // "2/3" on the second of three questions; empty with a single question.
    Q_PROPERTY(QString stepText READ stepText NOTIFY changed)
    Q_PROPERTY(bool multi READ multi NOTIFY changed)
    Q_PROPERTY(bool hasQuestion READ hasQuestion NOTIFY changed)
    // One map per option: label, description, number, selected.
    Q_PROPERTY(QVariantList options READ options NOTIFY changed)
    Q_PROPERTY(bool isTyping READ isTyping NOTIFY changed)
    Q_PROPERTY(QString otherText READ otherText WRITE setOtherText NOTIFY changed)
    Q_PROPERTY(bool hasPickedAnswer READ hasPickedAnswer NOTIFY changed)
    Q_PROPERTY(bool canSendTyped READ canSendTyped NOTIFY changed)

public:
    static constexpr double width = 460;
    static constexpr double minimumHeight = 150;
    static constexpr double maximumHeight = 372;
    static constexpr double maximumTypingHeight = 376;

    explicit AIQuestionPanelModel(QObject *parent = nullptr);

    // The expanded card's size for `ask`, measured from its texts alone.
    static QSizeF panelSize(const AIAskPending &ask);
    // A text's height wrapped to `width` in the system font at `pixelSize` and `weight`, rounded up.
    static double textHeight(const QString &text, double width, double pixelSize, int weight);
    // White space and line breaks removed from both ends.
    static QString trimmed(const QString &text) { return text.trimmed(); }

    AIAskPending *pending() const { return m_pending; }
    void setPending(AIAskPending *pending);
    QObject *pendingObject() const { return m_pending; }
    void setPendingObject(QObject *pending) { setPending(qobject_cast<AIAskPending *>(pending)); }

    QString question() const;
    QString header() const;
    QString stepText() const;
    bool multi() const;
    bool hasQuestion() const;
    QVariantList options() const;
    bool isTyping() const;
    QString otherText() const;
    void setOtherText(const QString &text);
    const QStringList &picked() const { return m_picked; }

    Q_INVOKABLE void tap(int option);
    bool hasPickedAnswer() const;
    Q_INVOKABLE void sendPicked();
    bool canSendTyped() const;
    Q_INVOKABLE void submitTyped();
    // Return in the text field: Alt leaves it to the field (false); Shift adds a line break;
    // Return alone sends. True when handled.
    Q_INVOKABLE bool handleReturn(int modifiers);

Q_SIGNALS:
    void pendingChanged();
    void changed();

private:
    QString id() const;

    QPointer<AIAskPending> m_pending;
    QStringList m_picked;
};
