#pragma once

#include "Notch/Core/NotchNotification.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// What the notification card shows for one card in one reply situation: its layout and the
// flags and texts of its text column. The rules live here; the card's QML only binds to them.
// The masking state comes from CardTextMasking::shared().
class NotificationCardLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // Inputs.
    // The card (a NotchNotification).
    Q_PROPERTY(QVariant notification READ notification WRITE setNotification NOTIFY inputsChanged)
    // The reply context of the card: the pointer is over it, a reply is being typed, and the
    // card is drawn in the lock-screen layout.
    Q_PROPERTY(bool hovering READ hovering WRITE setHovering NOTIFY inputsChanged)
    Q_PROPERTY(bool replying READ replying WRITE setReplying NOTIFY inputsChanged)
    Q_PROPERTY(bool lock READ lock WRITE setLock NOTIFY inputsChanged)
    // The shared WhatsApp web session is ready and its service has a reaction script.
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

    QVariant notification() const { return m_notification; }
    void setNotification(const QVariant &notification);
    bool hovering() const { return m_context.hovering; }
    void setHovering(bool on) { setFlag(m_context.hovering, on); }
    bool replying() const { return m_context.replying; }
    void setReplying(bool on) { setFlag(m_context.replying, on); }
    bool lock() const { return m_context.lock; }
    void setLock(bool on) { setFlag(m_context.lock, on); }
    bool reactionsReady() const { return m_context.reactionsReady; }
    void setReactionsReady(bool on) { setFlag(m_context.reactionsReady, on); }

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

private:
    void setFlag(bool &field, bool on);
    void refresh();

    QVariant m_notification;
    NotchNotification m_card;
    Context m_context;
    Derived m_derived;
};
