#pragma once

#include "AI/Ask/AIAskPending.h"
#include "Notch/Views/CardLayout.h"
#include "Records/AIAskInfo.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>


// What the ask card shows of its card: the held ask's id and kind, the eyebrow line, the body,
// which buttons, and whether the question panel replaces the compact card.
class AIAskCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The card's rules object, from the front-card switch.
    Q_PROPERTY(CardLayout *layout READ layout WRITE setLayout NOTIFY layoutChanged)
    // The held ask's id as text (a fresh one, matching no ask, for a card without an ask).
    Q_PROPERTY(QString askId READ askId NOTIFY changed)
    // 0 permission, 1 question, 2 info (a card without an ask is drawn as info).
    Q_PROPERTY(int kind READ kind NOTIFY changed)
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY changed)
    Q_PROPERTY(QString body READ body NOTIFY changed)
    // Not actionable: the close button shows.
    Q_PROPERTY(bool closable READ closable NOTIFY changed)
    // The held question ask, while its panel is open; null otherwise.
    Q_PROPERTY(QObject *expandedAsk READ expandedAskObject NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    // The step of the open panel (a new panel per step).
    Q_PROPERTY(int step READ step NOTIFY changed)

public:
    explicit AIAskCardModel(QObject *parent = nullptr);

    // The eyebrow line: a question's headline; else the card's title, " · Chiede il permesso" for
    // a permission; then " · +N" while N further asks wait.
    static QString eyebrowText(std::optional<AIAskInfo::Kind> kind, const QString &title, const QString &headline,
                               int queued);

    CardLayout *layout() const { return m_layout; }
    void setLayout(CardLayout *layout);
    QString askId() const { return m_askId; }
    int kind() const { return int(m_kind); }
    QString eyebrow() const { return m_eyebrow; }
    QString body() const { return m_body; }
    bool closable() const { return m_kind == AIAskInfo::Kind::info; }
    AIAskPending *expandedAsk() const { return m_expanded; }
    QObject *expandedAskObject() const { return m_expanded; }
    bool expanded() const { return m_expanded != nullptr; }
    int step() const { return m_step; }

Q_SIGNALS:
    void layoutChanged();
    void changed();

private:
    void refresh();
    void watch(AIAskPending *pending);

    QPointer<CardLayout> m_layout;
    QString m_askId;
    AIAskInfo::Kind m_kind = AIAskInfo::Kind::info;
    QString m_eyebrow;
    QString m_body;
    QPointer<AIAskPending> m_watched;
    QPointer<AIAskPending> m_expanded;
    int m_step = 0;
};
