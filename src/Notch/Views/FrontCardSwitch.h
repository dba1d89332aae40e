#pragma once

#include <functional>

#include "Notch/Core/NotchNotification.h"
#include "Notch/Views/CardLayout.h"
#include "Notch/Views/CardRender.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

// Which card view draws the notch's current card, and under which identity it enters and
// leaves. Chosen by the card's kind and the payloads it carries; a kind whose payload is
// missing falls back to the standard rule, so every record gets a card. A kind whose view this
// build does not have yet is drawn by the neutral card (NeutralCard.qml): an empty card of the
// card's own size, never a squeezed notification card.
//
// The card-view contract. Every view this switch names (and NeutralCard) is a QML item that
// fills the card frame it is given and declares exactly these three required properties, which
// the front card group sets and nothing else:
//
//     required property notchNotification card   // the record drawn, kept current
//     required property CardRender render        // the frame's values: time, blob width,
//                                                // retracting, hovering, replying, lock
//     required property <Rules> layout           // its rules object, made by makeLayout()
//
// <Rules> is the view's own CardLayout subclass (NotificationCard: NotificationCardLayout,
// PendingMorphCard: PendingMorphLayout) or CardLayout itself for a view with no rules. A view
// never builds a rules object: it hands the one it got (or a part of it) to its sub-views. A new
// card view adds its QML file under its subsystem's folder, its rules class (tested by a table)
// and a line in makeLayout(); the root view, the group and notch-render then draw it.
class FrontCardSwitch : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The current card, valid while `hasCard`.
    Q_PROPERTY(NotchNotification card READ card WRITE setCard NOTIFY cardChanged)
    Q_PROPERTY(bool hasCard READ hasCard WRITE setHasCard NOTIFY cardChanged)
    // The render values handed to the card view and its layout.
    Q_PROPERTY(CardRender *render READ render WRITE setRender NOTIFY renderChanged)
    // The root view has a meeting monitor.
    Q_PROPERTY(bool hasMeetingMonitor READ hasMeetingMonitor WRITE setHasMeetingMonitor NOTIFY inputsChanged)

    // The chosen view's QML name ("NotificationCard", "PendingMorphCard", "MediaCard" …).
    Q_PROPERTY(QString viewName READ viewName NOTIFY choiceChanged)
    // The chosen view is not in this build: the neutral card draws the card.
    Q_PROPERTY(bool viewMissing READ viewMissing NOTIFY choiceChanged)
    // The QML file drawing it: the chosen view, or the neutral card's when it is missing; empty
    // without a card.
    Q_PROPERTY(QUrl viewUrl READ viewUrl NOTIFY choiceChanged)
    // The identity under which the card is replaced: empty when the view has none (it then
    // changes only with the branch).
    Q_PROPERTY(QString identity READ identity NOTIFY choiceChanged)
    // The rules object of the view drawing the card (set before `choiceChanged`).
    Q_PROPERTY(CardLayout *layout READ layout NOTIFY choiceChanged)

public:
    enum class View {
        Media,
        Tray,
        Device,
        AIAsk,
        Call,
        MissedList,
        MacBattery,
        MissedPill,
        Phone,
        Meeting,
        AIUsage,
        Connection,
        FeedbackSent,
        UpdateCelebration,
        Message,
        Pomodoro,
        PomodoroSetup,
        PomodoroCountdown,
        Notification,
        PendingMorph
    };
    Q_ENUM(View)

    struct Choice
    {
        View view = View::Notification;
        QString identity; // empty: no explicit identity
        bool operator==(const Choice &) const = default;
    };

    explicit FrontCardSwitch(QObject *parent = nullptr);

    // The table of the switch, for any record.
    static Choice choose(const NotchNotification &n, bool hasMeetingMonitor);
    // The standard rule alone: the notification card, or the morph for a placeholder and for a
    // card grown from one that needs no full controls.
    static Choice standardRule(const NotchNotification &n);
    static QString viewName(View view);
    // The view of that QML name, if there is one.
    static std::optional<View> viewNamed(const QString &name);
    // Where the build keeps a view's QML file; empty when this build has no such view yet.
    static QUrl viewUrl(View view);
    // The neutral card's QML file.
    static QUrl neutralViewUrl();
    // A new rules object for `view`, owned by `parent`: the layout its view declares.
    static CardLayout *makeLayout(View view, QObject *parent);
    // Makes the media card's rules object. Its rules read the now-playing model, which lives above
    // the views, so the media folder installs this the first time anyone fills its services.
    static std::function<CardLayout *(QObject *parent)> &mediaLayoutMaker();

    const NotchNotification &card() const { return m_given; }
    void setCard(const NotchNotification &card);
    bool hasCard() const { return m_card.has_value(); }
    void setHasCard(bool has);
    CardRender *render() const { return m_render; }
    void setRender(CardRender *render);
    bool hasMeetingMonitor() const { return m_hasMeetingMonitor; }
    void setHasMeetingMonitor(bool has);

    QString viewName() const { return m_card ? viewName(m_resolved.view) : QString(); }
    bool viewMissing() const { return m_missing; }
    QUrl viewUrl() const;
    QString identity() const { return m_resolved.identity; }
    CardLayout *layout() const { return m_layout; }

Q_SIGNALS:
    void cardChanged();
    void renderChanged();
    void inputsChanged();
    void choiceChanged();

private:
    void refresh();

    // The last card given; it counts only while `hasCard` is on.
    NotchNotification m_given;
    std::optional<NotchNotification> m_card;
    bool m_hasCard = false;
    QPointer<CardRender> m_render;
    bool m_hasMeetingMonitor = false;
    Choice m_resolved;
    bool m_missing = false;
    struct LayoutKey
    {
        bool present = false;
        bool missing = false;
        View view = View::Notification;
        bool operator==(const LayoutKey &) const = default;
    };
    LayoutKey m_layoutKey;
    CardLayout *m_layout = nullptr;
};
