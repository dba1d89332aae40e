#pragma once

#include "sim/ScenarioDevice.h"
#include "sim/ScenarioAICard.h"
#include "sim/ScenarioMeeting.h"
#include "sim/ScenarioMessageMedia.h"

#include "Records/MeetingJoin.h"
#include "Records/ReplyTarget.h"

#include <QByteArray>
#include <QPointF>
#include <QJsonObject>
#include <QJsonValue>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A notch scenario: a screen geometry, a few starting settings and timed steps that drive the
// real notch model on the virtual clock. Read by the notch-sim and notch-render tools and by
// tests; Scenario::formatHelp() documents the format (it is what `notch-sim --help` prints).
//
// Parsing is strict: an unknown key, a wrong type or a value out of range is an error that names
// the place, so a typo in a hand-written file never silently changes what is simulated.

// A calendar invitation on a scenario card; its start is relative to the moment of posting.
struct ScenarioInvite
{
    QString title;
    double startIn = 0; // seconds from posting
    bool preview = false;
};

// One card as a scenario writes it. Either a ready-made card (`factory`) or a card built from
// fields; fields given next to a factory override the factory's values.
struct ScenarioCard
{
    QString factory; // "" or one of ScenarioCard::factoryNames()
    QString kind = QStringLiteral("standard");
    std::optional<QString> bundleIdentifier;
    QString appName;
    QString title;
    QString body;
    QString subtitle;
    std::optional<double> holdSeconds;
    std::optional<QString> pendingKey;
    int pendingCount = 0; // 0: 1 for a placeholder, else 0
    int stackCount = 1;
    bool mediaIntro = false;
    bool pomodoroDone = false;
    bool updateCelebration = false;
    std::optional<QString> feedbackSent; // "bug", "idea", "praise" or "other"
    bool wave = false;
    bool reopened = false;
    std::optional<double> meetingStartIn; // seconds from the moment of posting
    QStringList liveTabs;                 // live-tab ids ("media", "meeting", "pomodoro", "ai.claude", …)
    std::optional<QString> callID;        // for a call card: its call id (any text; hashed to a UUID)
    bool videoCall = false;               // with callID: a video call
    std::optional<ReplyTarget> reply;     // where a reply goes; an empty name takes the card's title
    std::optional<MeetingJoin> join;      // a joinable meeting link
    std::optional<ScenarioInvite> invite; // a calendar invitation
    std::optional<ScenarioDevice> device; // a device card's accessory
    std::optional<ScenarioAIUsage> aiUsage; // a usage card's demo snapshot
    std::optional<ScenarioAsk> ask;         // a coding agent's held ask on a call card
    std::optional<ScenarioMessageMedia> messageMedia; // a chat message's pictures or voice note
    QStringList setFields;                // names of the fields the scenario gave, in order

    // Reads a card object of a scenario; on a fault writes "<where>: <reason>" to `error`.
    static bool read(const QJsonValue &value, const QString &where, ScenarioCard &card, QString *error);

    static const QStringList &kindNames();
    static const QStringList &factoryNames();
    static const QStringList &liveTabNames();
    static const QStringList &replyServiceNames();
    static const QStringList &joinServiceNames();
};

// A track a scenario plays (through the now-playing model, as the adapter reports one).
struct ScenarioTrack
{
    QString title;
    QString artist;
    QString album;
    QString source = QStringLiteral("org.gnome.Rhythmbox3"); // the player's desktop-entry id
    double duration = 200;                                    // seconds
    double position = 0;                                      // seconds played when it is reported
    bool playing = true;
    bool artwork = true; // the drawn demonstration artwork
};

// The sound output, the built-in panel and the output device's name of a scenario.
struct ScenarioMedia
{
    QString output;                   // the output pill's device name; "": no pill
    double volume = 0.5;              // 0…1
    bool muted = false;
    std::optional<double> brightness = 0.5; // 0…1; null: no built-in panel
};

// A notification as a desktop application sends it over the session bus.
struct ScenarioBusNotification
{
    QString app;     // the sender's application name
    QString summary; // the title
    QString body;    // the text, with the server's small markup
    QString desktopEntry; // the "desktop-entry" hint; "": none
};

struct ScenarioStep
{
    enum class Action {
        Post,          // card: NotchModel.post
        ReplaceAll,    // card: NotchModel.replaceAll
        Hover,         // hoverCard / hoverNotch: the pointer poll's hover fields
        Discard,       // the shown card is discarded (end of a drag-to-discard)
        Activate,      // the user acted on the shown card (it is not recorded as missed)
        Remaining,     // number: set the hold left on the shown card
        Lock,          // flag: the screen is locked
        LockLayout,    // flag: the lock-screen layout
        TextHidden,    // flag: card texts are hidden (locked screen with the setting on)
        Tray,          // flag: the file tray opens (NotchModel.openTray) or closes
        DropTarget,    // dropPoint or none: files are dragged over the drop zone at that point
        Ring,          // callID or none: the call that rings now
        Duration,      // number: the user's duration for plain cards (3, 5 or 8)
        ReducedMotion, // flag
        MissedEntries, // number: entries of the missed list (the recorder's count)
        MissedEnabled, // flag: the missed list takes cards
        Render,        // print the render state now
        Advance,       // nothing: only moves the time of the following steps
        Key,           // hud: a key press or another HUD request (NotchHUD.show)
        Focus,         // focusName, focusSymbol, flag: the Focus mode changed
        UnlockClick,   // number: the padlock clicks this many seconds from now (infinite: never)
        VolumeRing,    // flag: level HUDs are drawn as a ring
        Pointer,       // hoverCard, hoverNotch, point: the pointer poll (NotchModel.setHover)
        Drag,          // number: the shown card is dragged this far down
        Release,       // number: the drag ends, its predicted end this far down
        Tap,           // the shown card is tapped
        Pull,          // number: the idle notch is pulled this far down
        EndPull,       // the pull is let go
        Track,         // track or none: what the now-playing model is told plays
        MediaKey,      // number (a MediaKeyInterceptor::Key), flag (fine): a volume or brightness key
        LockGlyph,     // the screen locked with the unlock animation on (NotchModel.showLockGlyph)
        Unlock,        // flag: unlocked with the unlock HUD (showUnlock), or without it (endLocked)
        Withdraw,      // card: its source key was removed from Notification Center
        WithdrawChat,  // text: that chat was read elsewhere
        LiveTab,       // text: the pill asks for that live tab (NotchModel.switchLiveTab)
        Pending,       // card: a placeholder for its application (NotchModel.postPending)
        Fulfil,        // card: the real card; posted when no placeholder takes it
        MissedList,    // the missed list card opens or closes (NotchModel.toggleMissedList)
        ClearMissed,   // the missed list is cleared from its card
        Pomodoro,      // text: the focus timer is started, paused, resumed, stopped, opened or closed
        TrayState,     // trayState: the file tray's files and state (ScenarioTrayRig)
        Meeting,       // meeting or none: the meeting monitor's meeting and control states
        MeetingSoon,   // meetingSoon: the watcher announces a meeting (its card is posted)
        AnswerInvite,  // text: the shown invitation was answered ("accept", "maybe", "decline")
        MissedRecord,  // card: handed to the missed list as a card that ended unseen
        MissedExpand,  // number: the missed row at that index unfolds or folds
        MissedRemove,  // number: the missed row at that index is removed by the user (it collapses)
        Onboarding,    // onboarding: the onboarding's permissions, show and actions (ScenarioOnboardingRig)
        // Through the notch controller (the runner then drives the controller's model):
        Present,         // text: the notification daemon presented a banner of that application
        Row,             // card: a new row of the notification database
        BusNotification, // busNotification: a Notify call on the desktop's notification bus
        ScreenLock,      // flag: the session locked (true) or unlocked (false)
        Level,           // number (a MediaKeyInterceptor::Key), flag (fine): a level key
        Reply,           // text: a reply typed on the shown card and sent
        ReplyOutcome,    // text: how the web session answers the next replies ("sent", "failed <step>", …)
        WebUnread,       // webUnread: the chats each web session's page shows unread from now on
        React,           // text: the emoji, chosen in the shown card's reactions and sent
    };

    // A HUD request as a key press makes it.
    struct Hud
    {
        int kind = 0;         // index into hudKindNames()
        double level = 0;     // any finite number; the model clamps it to 0…1
        double direction = 0; // +1 up, -1 down, 0 none
        bool muted = false;
        double hold = 1.6; // seconds; infinite: no time limit
    };

    double at = 0; // scenario seconds
    Action action = Action::Render;
    ScenarioCard card; // Post, ReplaceAll
    double number = 0; // Remaining, Duration, MissedEntries, UnlockClick, Drag, Release, Pull, MissedExpand, MissedRemove
    bool flag = false; // Lock, LockLayout, TextHidden, Tray, ReducedMotion, MissedEnabled, Focus, VolumeRing
    bool hoverCard = false, hoverNotch = false;
    std::optional<QString> callID;
    std::optional<QPointF> dropPoint; // DropTarget: panel points
    Hud hud;                          // Key
    QString focusName, focusSymbol;   // Focus
    std::optional<QPointF> point;     // Pointer: none on the release path
    std::optional<ScenarioTrack> track; // Track: none when nothing plays
    QString text;                     // WithdrawChat: the chat key; LiveTab: the tab id
    QJsonObject trayState;            // TrayState
    QJsonObject onboarding;           // Onboarding
    std::optional<ScenarioMeeting> meeting; // Meeting: none when no meeting runs
    ScenarioMeetingSoon meetingSoon;        // MeetingSoon
    ScenarioBusNotification busNotification; // BusNotification
    QJsonObject webUnread;                    // WebUnread: "whatsapp"/"telegram" → chat names

    static QString actionName(Action action);
    // The HUD kinds in the model's order: volume, brightness, unlock, externalBrightness,
    // capsLock, focus.
    static const QStringList &hudKindNames();
    // The media keys in MediaKeyInterceptor's order: volumeUp, volumeDown, mute, brightnessUp,
    // brightnessDown.
    static const QStringList &mediaKeyNames();
};

struct ScenarioGeometry
{
    QSizeF notchSize{185, 32};
    bool hasHardwareNotch = true;
    QSizeF panelSize{640, 300};
    double backingScale = 2;
};

struct Scenario
{
    QString name;
    ScenarioGeometry geometry;
    double displayDuration = 5;
    bool reducedMotion = false;
    bool missedEnabled = true;
    int missedEntries = 0;
    // An application catalog file (the applications.json format): its applications count as
    // installed, so cards of theirs show their icon and name. Empty: no application is
    // installed. `load` makes a relative path relative to the scenario's folder.
    QString catalog;
    std::vector<ScenarioStep> steps; // sorted by time, stable
    std::vector<double> renderTimes; // extra render-state prints, sorted
    std::optional<double> until;     // run to this time; else until the notch is idle again
    ScenarioMedia media;             // the sound output and the panel the media keys drive

    // Longest stretch of virtual time a scenario may ask for.
    static constexpr double maxDuration = 3600;

    // The scenario drives the notch controller (it has a controller step).
    bool usesController() const;

    static std::optional<Scenario> parse(const QByteArray &json, QString *error);
    static std::optional<Scenario> load(const QString &path, QString *error);
    static QString formatHelp();
};
