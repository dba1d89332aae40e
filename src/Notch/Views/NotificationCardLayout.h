#pragma once

#include "Notch/Views/CardLayout.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// What the notification card shows for one card in one reply situation: its layout and the
// flags and texts of its text column. The rules live here; the card's QML only binds to them.
// The card and the reply situation come from the card layout's card and render values; the
// masking state from CardTextMasking::shared().
class NotificationCardLayout : public CardLayout
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Card layouts are made by the front-card switch")

    // Input: the shared WhatsApp web session is ready and its service has a reaction script.
    Q_PROPERTY(bool reactionsReady READ reactionsReady WRITE setReactionsReady NOTIFY inputsChanged)

    // Outputs (all change with `changed`).
    Q_PROPERTY(Layout layout READ layout NOTIFY changed)
    Q_PROPERTY(bool replyable READ replyable NOTIFY changed)
    Q_PROPERTY(bool masked READ masked NOTIFY changed)
    Q_PROPERTY(bool showsHoverChips READ showsHoverChips NOTIFY changed)
    Q_PROPERTY(bool showsReactChip READ showsReactChip NOTIFY changed)
    Q_PROPERTY(bool showsJoinChip READ showsJoinChip NOTIFY changed)
    // Opacity of the "ora" label: 0 under a join link or the hover chips (it keeps its place).
    Q_PROPERTY(double nowLabelOpacity READ nowLabelOpacity NOTIFY changed)
    Q_PROPERTY(bool showsBadge READ showsBadge NOTIFY changed)
    Q_PROPERTY(int stackCount READ stackCount NOTIFY changed)
    Q_PROPERTY(bool showsCountdownRing READ showsCountdownRing NOTIFY changed)
    // The locked form: a count line and "Sblocca per leggere" instead of title and body.
    Q_PROPERTY(bool lockedForm READ lockedForm NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString titleText READ titleText NOTIFY changed)
    // The title is being masked (its identity: the title blurs over when this flips).
    Q_PROPERTY(bool titleMasked READ titleMasked NOTIFY changed)
    Q_PROPERTY(SecondLine secondLine READ secondLine NOTIFY changed)
    Q_PROPERTY(QString bodyText READ bodyText NOTIFY changed)
    Q_PROPERTY(bool showsMedia READ showsMedia NOTIFY changed)

public:
    enum class Layout { MeetingSoon, JoinEvent, Reply, Invitation, Plain };
    Q_ENUM(Layout)
    enum class SecondLine { Body, SharingHidden, Countdown };
    Q_ENUM(SecondLine)

    struct Context
    {
        bool hovering = false;
        bool replying = false;
        bool lock = false;
        bool reactionsReady = false;
        // This build has the meeting-soon and join-event card views.
        bool meetingCardsBuilt = false;
        bool lockTextHidden = false;
        bool sharingHidesText = false;
    };

    struct Derived
    {
        Layout layout = Layout::Plain;
        bool replyable = false;
        bool masked = false;
        bool showsHoverChips = false;
        bool showsReactChip = false;
        bool showsJoinChip = false;
        double nowLabelOpacity = 1;
        bool showsBadge = false;
        int stackCount = 1;
        bool showsCountdownRing = false;
        bool lockedForm = false;
        QString countText;
        QString titleText;
        bool titleMasked = false;
        SecondLine secondLine = SecondLine::Body;
        QString bodyText;
        bool showsMedia = false;
        bool operator==(const Derived &) const = default;
    };

    explicit NotificationCardLayout(QObject *parent = nullptr);

    static Derived derive(const NotchNotification &n, const Context &context);

    bool reactionsReady() const { return m_reactionsReady; }
    void setReactionsReady(bool on);

    Layout layout() const { return m_derived.layout; }
    bool replyable() const { return m_derived.replyable; }
    bool masked() const { return m_derived.masked; }
    bool showsHoverChips() const { return m_derived.showsHoverChips; }
    bool showsReactChip() const { return m_derived.showsReactChip; }
    bool showsJoinChip() const { return m_derived.showsJoinChip; }
    double nowLabelOpacity() const { return m_derived.nowLabelOpacity; }
    bool showsBadge() const { return m_derived.showsBadge; }
    int stackCount() const { return m_derived.stackCount; }
    bool showsCountdownRing() const { return m_derived.showsCountdownRing; }
    bool lockedForm() const { return m_derived.lockedForm; }
    QString countText() const { return m_derived.countText; }
    QString titleText() const { return m_derived.titleText; }
    bool titleMasked() const { return m_derived.titleMasked; }
    SecondLine secondLine() const { return m_derived.secondLine; }
    QString bodyText() const { return m_derived.bodyText; }
    bool showsMedia() const { return m_derived.showsMedia; }

Q_SIGNALS:
    void inputsChanged();
    void changed();

protected:
    void refresh() override;

private:
    bool m_reactionsReady = false;
    Derived m_derived;
};
