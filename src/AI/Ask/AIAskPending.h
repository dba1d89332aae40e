#pragma once

#include "Records/AIAskInfo.h"
#include "AI/Ask/HookConnection.h"
#include "Support/Date.h"
#include "Support/Task.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QUuid>
#include <functional>
#include <optional>

// One request the ask centre holds: a permission request or question whose agent waits on an
// open connection, or an idle notice (no connection). Owned by the centre's list of asks; the
// card views reach it by `id`. Lives until it is answered, times out, is abandoned or dismissed.
class AIAskPending : public QObject
{
    Q_OBJECT
    // Constant; also the call identifier of the ask's card.
    Q_PROPERTY(QUuid id READ id CONSTANT)
    // The request's kind, headline and detail (from `info`).
    Q_PROPERTY(int kind READ kindValue NOTIFY infoChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY infoChanged)
    Q_PROPERTY(QString detail READ detail NOTIFY infoChanged)
    // The question panel is open.
    Q_PROPERTY(bool isExpanded READ isExpanded NOTIFY isExpandedChanged)
    // Index of the question being answered.
    Q_PROPERTY(int step READ step NOTIFY stepChanged)
    // The free-text field has the keyboard.
    Q_PROPERTY(bool isTyping READ isTyping NOTIFY isTypingChanged)
    // The text typed for the current question.
    Q_PROPERTY(QString otherText READ otherText WRITE setOtherText NOTIFY otherTextChanged)

public:
    AIAskPending(AIAskInfo info, HookConnection *connection, Date arrived, double arrivedUptime,
                 QObject *parent = nullptr);
    ~AIAskPending() override;

    QUuid id() const { return m_id; }
    Date arrived() const { return m_arrived; }
    // Monotonic time of arrival, which the time-outs count from.
    double arrivedUptime() const { return m_arrivedUptime; }

    const AIAskInfo &info() const { return m_info; }
    void setInfo(const AIAskInfo &info);
    int kindValue() const { return int(m_info.kind); }
    QString headline() const { return m_info.headline; }
    QString detail() const { return m_info.detail; }

    HookConnection *connection() const { return m_connection; }
    void forgetConnection() { m_connection = nullptr; }

    // The running time-out; replacing it cancels the previous one.
    void setTimeout(Task task);
    void cancelTimeout();

    bool isExpanded() const { return m_isExpanded; }
    void setExpanded(bool expanded);
    int step() const { return m_step; }
    void setStep(int step);
    bool isTyping() const { return m_isTyping; }
    void setTyping(bool typing);
    QString otherText() const { return m_otherText; }
    void setOtherText(const QString &text);

    QHash<QString, QString> &answers() { return m_answers; }
    const QHash<QString, QString> &answers() const { return m_answers; }
    std::optional<QSizeF> lastSize() const { return m_lastSize; }
    void setLastSize(std::optional<QSizeF> size) { m_lastSize = size; }

    // `info.questions[step]` while step is in range.
    const AIQuestion *currentQuestion() const;

    // Writes 200 with `body` on the held connection (once) and stops the time-out. Without a
    // connection nothing is sent.
    void reply(const QString &body);

    // Set by the centre when the ask is added; runs after a changed `otherText` is stored.
    std::function<void()> onTextChange;

Q_SIGNALS:
    void infoChanged();
    void isExpandedChanged();
    void stepChanged();
    void isTypingChanged();
    void otherTextChanged();

private:
    QUuid m_id = QUuid::createUuid();
    Date m_arrived;
    double m_arrivedUptime;
    AIAskInfo m_info;
    QPointer<HookConnection> m_connection;
    Task m_timeout;
    bool m_isExpanded = false;
    int m_step = 0;
    QHash<QString, QString> m_answers;
    bool m_isTyping = false;
    QString m_otherText;
    std::optional<QSizeF> m_lastSize;
};
