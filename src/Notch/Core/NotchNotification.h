#pragma once

#include "Records/AIUsageCardInfo.h"
#include "Records/ConnectedDevice.h"
#include "Records/ConnectionAlert.h"
#include "Records/MacBatteryAlert.h"
#include "Records/PhoneConnection.h"
#include "Records/EventInvite.h"
#include "Records/MeetingJoin.h"
#include "Records/IncomingCall.h"
#include "Records/MessageMedia.h"
#include "Records/ReplyTarget.h"
#include "Notch/Core/LiveTab.h"
#include "Notch/Core/StackMessage.h"
#include "Records/FeedbackKind.h"
#include "Support/Date.h"

#include <QColor>
#include <QHashFunctions>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <memory>
#include <optional>
#include <variant>

// The one card record every source hands to the notch: a notification of another application,
// the now-playing card, a device that connected, a usage alert, a Pomodoro timer, the tray, the
// program's own greeting. `kind` tells the views what to draw and the model how long to hold it.
//
// A plain value: a copy copies every field except `media`, which stays one shared object.
// A card is a pending placeholder exactly when `pendingKey` is set (and is then `standard`).
// `stackHistory` holds at most 8 messages, newest first, never one equal in title and body to
// the card's own; it changes only by folding (`foldedHistory`) or when a producer rebuilds a
// stacked card.
class NotchNotification
{
    Q_GADGET
    Q_PROPERTY(QUuid id READ id CONSTANT)
    Q_PROPERTY(QString appName MEMBER appName)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString body MEMBER body)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(Kind kind MEMBER kind)

public:
    // Raw values are stable: they are what other programs and stored data see.
    enum class Kind {
        standard = 0,          // another application's notification; also the program's plain cards
        media = 1,             // now playing (live)
        tray = 2,              // file tray
        device = 3,            // Bluetooth or USB device
        call = 4,              // a call, or a coding-agent prompt
        missed = 5,            // expanded missed list
        battery = 6,           // Mac battery
        missedPill = 7,        // small pill with the missed count
        phone = 8,             // phone on a cable
        meeting = 9,           // running meeting (live)
        aiUsage = 10,          // AI usage (live when it carries `aiUsage`)
        connection = 11,       // network connection
        message = 12,          // the program's own message (greeting, goodbye, update, feedback)
        pomodoro = 13,         // Pomodoro (live while not done)
        pomodoroSetup = 14,    // Pomodoro length choice
        pomodoroCountdown = 15 // Pomodoro last seconds
    };
    Q_ENUM(Kind)

    // An unknown number gives nothing.
    static std::optional<Kind> kindFromRawValue(int raw);

    // The application's icon, or a system symbol with its tint when the application isn't here.
    class Icon
    {
    public:
        struct Symbol
        {
            QString name; // system symbol name ("bell.fill")
            QColor tint;
            bool operator==(const Symbol &) const = default;
        };

        static Icon symbol(QString name, QColor tint) { return Icon(Symbol{std::move(name), tint}); }
        static Icon image(QImage image) { return Icon(std::move(image)); }

        // Exactly one of the two is non-null.
        const Symbol *asSymbol() const { return std::get_if<Symbol>(&m_value); }
        const QImage *asImage() const { return std::get_if<QImage>(&m_value); }

        bool operator==(const Icon &) const = default;

    private:
        explicit Icon(std::variant<Symbol, QImage> value) : m_value(std::move(value)) {}
        std::variant<Symbol, QImage> m_value;
    };

    // The identity of a Notification Center entry, used to withdraw a card whose entry was removed.
    struct SourceKey
    {
        QString bundle;
        QString title;
        QString body;

        bool operator==(const SourceKey &) const = default;

        // Bundle identifier lower-cased (empty when there is none); title and body trimmed of white
        // space and line breaks at both ends. Both sides of a comparison are built this way.
        static SourceKey normalized(const std::optional<QString> &bundle, const QString &title, const QString &body);
    };

    // A new card with a fresh id, dated now, a `standard` card with empty texts and no icon symbol.
    NotchNotification();
    NotchNotification(QString appName, QString title, QString body, Icon icon);

    QUuid id() const { return m_id; }

    // The live tab this card stands for: media, meeting, the AI tool of its usage payload,
    // or pomodoro while not done; nothing for every other card.
    std::optional<LiveTab> liveTab() const;
    // The tab `step` places away from this card's own tab within `liveTabs`, wrapping at both
    // ends. Nothing with fewer than two tabs, for a card that is no live tab, or when its tab
    // isn't among them.
    std::optional<LiveTab> liveTab(int step) const;

    // Chat identities of a standard, non-placeholder card: the stored key, then the key derived
    // from the application's chat service and the title. Empty for every other card.
    QStringList chatKeys() const;
    bool hasChatKey(const QSet<QString> &keys) const;
    // Some chat key that isn't a Teams chat.
    bool hasNonTeamsChatKey() const;

    // The history this card gets when it takes the place of `older`, a card of the same
    // application: its own history, then the older card's message, then the older history,
    // without empty messages or repeats of a text (the first date wins), at most 8.
    QList<StackMessage> foldedHistory(const NotchNotification &older) const;

    SourceKey sourceKey() const { return SourceKey::normalized(bundleIdentifier, title, body); }

    static constexpr qsizetype maxStackHistory = 8;

    std::optional<QString> bundleIdentifier; // nil for the program's own cards
    // The desktop entry that sent it (without ".desktop"), where the notification named one: the
    // application it opens and is excluded by, when several entries share `bundleIdentifier`.
    std::optional<QString> desktopEntry;
    QString appName;                         // application name, or the card's label
    QString title;
    QString body;
    Date date;
    Icon icon = Icon::symbol(QString(), QColor());
    std::optional<QUrl> url; // what clicking the card opens
    QString subtitle;
    Kind kind = Kind::standard;
    bool mediaIntro = false;
    bool pomodoroDone = false;
    bool updateCelebration = false;
    std::optional<FeedbackKind> feedbackSent;
    bool wave = false;
    std::optional<double> holdSeconds; // replaces the hold time of the card's kind
    QList<LiveTab> liveTabs;           // in display order
    std::optional<ConnectedDevice> device;
    std::optional<MacBatteryAlert> macBattery;
    std::optional<ConnectionAlert> connection;
    std::optional<AIUsageCardInfo> aiUsage;
    std::optional<PhoneConnection> phone;
    std::optional<IncomingCall> call;
    std::optional<QString> pendingKey; // placeholders only: lower-cased bundle identifier
    int pendingCount = 0;
    std::optional<QString> chatKey; // "wt:" + service + ":" + normalized chat name
    bool grewFromPending = false;
    int stackCount = 1;
    QList<StackMessage> stackHistory; // newest first
    bool reopened = false;
    std::shared_ptr<MessageMedia> media; // shared by every copy
    std::optional<ReplyTarget> reply;
    std::optional<MeetingJoin> join;
    std::optional<Date> meetingStart;
    std::optional<EventInvite> invite;

private:
    QUuid m_id; // immutable: a card that takes another's place keeps its own id
};

size_t qHash(const NotchNotification::SourceKey &key, size_t seed = 0);
