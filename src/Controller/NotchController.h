#pragma once

#include "Settings/MenuBarUsage.h"
#include "Controller/NotchControllerSources.h"
#include "Controller/NotchIntakeState.h"
#include "Controller/NotchScrollEvent.h"
#include "Meetings/InviteAnswerMatch.h"
#include "Controller/NotchPanelHost.h"
#include "Controller/NotchPullAction.h"
#include "Controller/NotchScreens.h"
#include "Notch/Core/LiveTab.h"
#include "Media/FocusWatcher.h"
#include "Media/MediaKeyInterceptor.h"
#include "Messaging/ReplyServices.h"
#include "Notch/Core/NotchModel.h"
#include "Platform/ScreenProvider.h"
#include "Platform/Workspace.h"
#include "Records/AITool.h"
#include "Records/AIUsageAlert.h"
#include "Records/ConnectedDevice.h"
#include "Records/ConnectionAlert.h"
#include "Records/EventInvite.h"
#include "Records/MacBatteryAlert.h"
#include "Records/PhoneConnection.h"
#include "Meetings/MeetingSoonWatcher.h"
#include "Records/ReplyTarget.h"
#include "Settings/SettingsSection.h"
#include "Support/Task.h"

#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <set>

class ChatReadChecks;
class MediaKeyHandler;
class SharingTextMask;
class SystemChangeHud;
struct NotchCardActions;
struct CallActions;
struct ReplyActions;
class NotchChatOpener;
class NotificationTextReader;
struct NotificationTextRead;
class QWheelEvent;
class Defaults;
class NotchPanel;
class NotchTrayActions;
class Scheduler;
class TrayDropDelegate;

// The hub of the notch: owns the notch model and every event source that feeds it, holds the
// user's feature switches (read from the user defaults once, written back by the persisting
// setters), chooses the screen the notch lives on, and brings everything to life in start().
//
// Contract:
// - Construction opens no window and starts nothing; start() runs once (a second call is
//   ignored) and starts each source whose switch is on, in a fixed order.
// - Observed properties notify only on a real change. A persisting setter (setX) stores the
//   value, carries it into what the switch governs and writes its user-defaults key on every
//   call, even when the value did not change; its effect runs on every call too. The plain
//   setters (storeX) only store and notify.
// - Every reaction installed on a source holds the controller weakly and does nothing once it
//   is gone.
// - The panels are drawn by a NotchPanelHost that the owner installs before start(); without one
//   the controller runs headless (the model still works).
// - Screen lock and wake arrive as calls (screenDidLock(), systemDidWake(), …) from whoever
//   watches the session.
// - Main thread only.
class NotchController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The notch controller is created by the application")

    // The notch model; never replaced.
    Q_PROPERTY(NotchModel *model READ model CONSTANT)
    // Other applications' notifications are shown ("realNotificationsEnabled", default on).
    Q_PROPERTY(bool realNotificationsEnabled READ realNotificationsEnabled WRITE setRealNotificationsEnabled NOTIFY
                   realNotificationsEnabledChanged)
    // The system's banners are hidden for the applications shown in the notch ("hideSystemBanners", off).
    Q_PROPERTY(bool hideSystemBanners READ hideSystemBanners WRITE setHideSystemBanners NOTIFY hideSystemBannersChanged)
    // Volume and brightness keys show the notch HUD ("systemHUDEnabled", on).
    Q_PROPERTY(bool systemHUDEnabled READ systemHUDEnabled WRITE setSystemHUDEnabled NOTIFY systemHUDEnabledChanged)
    // Lock glyph while locked and unlock HUD at unlock ("unlockAnimationEnabled", on).
    Q_PROPERTY(bool unlockAnimationEnabled READ unlockAnimationEnabled WRITE setUnlockAnimationEnabled NOTIFY
                   unlockAnimationEnabledChanged)
    // Low-battery cards of accessories ("deviceBatteryAlerts", on).
    Q_PROPERTY(bool deviceBatteryAlertsEnabled READ deviceBatteryAlertsEnabled WRITE setDeviceBatteryAlerts NOTIFY
                   deviceBatteryAlertsEnabledChanged)
    // Card when the charger is plugged in ("macBatteryPlugAlert", on).
    Q_PROPERTY(bool macBatteryPlugEnabled READ macBatteryPlugEnabled WRITE setMacBatteryPlugAlert NOTIFY
                   macBatteryPlugEnabledChanged)
    // Card when the battery is full ("macBatteryFullAlert", on).
    Q_PROPERTY(bool macBatteryFullEnabled READ macBatteryFullEnabled WRITE setMacBatteryFullAlert NOTIFY
                   macBatteryFullEnabledChanged)
    // Card when the battery is low ("macBatteryLowAlert", on).
    Q_PROPERTY(bool macBatteryLowEnabled READ macBatteryLowEnabled WRITE setMacBatteryLowAlert NOTIFY
                   macBatteryLowEnabledChanged)
    // Cards when the connection is lost or restored ("connectionLostAlert", on).
    Q_PROPERTY(bool connectionAlertsEnabled READ connectionAlertsEnabled WRITE setConnectionLostAlert NOTIFY
                   connectionAlertsEnabledChanged)
    // Card when a Bluetooth device disconnects ("bluetoothDisconnectAlert", on).
    Q_PROPERTY(bool bluetoothDisconnectAlertsEnabled READ bluetoothDisconnectAlertsEnabled WRITE
                   setBluetoothDisconnectAlert NOTIFY bluetoothDisconnectAlertsEnabledChanged)
    // Card for a phone attached by cable ("phoneCableCard", on).
    Q_PROPERTY(bool phoneCableEnabled READ phoneCableEnabled WRITE setPhoneCableCard NOTIFY phoneCableEnabledChanged)
    // Names ("claude", "codex") of the AI tools connected for usage monitoring, in case order.
    Q_PROPERTY(QStringList aiConnected READ aiConnectedNames NOTIFY aiConnectedChanged)
    // Names of the AI tools whose usage alerts are muted.
    Q_PROPERTY(QStringList aiAlertsOff READ aiAlertsOffNames NOTIFY aiAlertsOffChanged)
    // The menu-bar gauge's choice key ("claude.session", …), "" for no gauge.
    Q_PROPERTY(QString menuBarUsage READ menuBarUsageKey NOTIFY menuBarUsageChanged)
    // "translucent" or "dark".
    Q_PROPERTY(QString menuBarUsageBackground READ menuBarUsageBackgroundName NOTIFY menuBarUsageBackgroundChanged)
    // "ticks" or "ring".
    Q_PROPERTY(QString menuBarUsageStyle READ menuBarUsageStyleName NOTIFY menuBarUsageStyleChanged)
    // What the pull-down gesture opens: "none", "fileTray" or "aiUsage".
    Q_PROPERTY(QString notchPullAction READ notchPullActionName NOTIFY notchPullActionChanged)
    // The player shows when the pointer hovers the notch while music plays ("musicHoverPlayer", on).
    Q_PROPERTY(bool musicHoverEnabled READ musicHoverEnabled WRITE setMusicHoverPlayer NOTIFY musicHoverEnabledChanged)
    // AI usage limits appear as live tabs on hover ("aiLiveTabs", on).
    Q_PROPERTY(bool aiLiveTabsEnabled READ aiLiveTabsEnabled WRITE setAILiveTabs NOTIFY aiLiveTabsEnabledChanged)
    // Dropping files on the notch opens the tray ("trayDropOnNotch", on).
    Q_PROPERTY(bool trayDropEnabled READ trayDropEnabled WRITE setTrayDropOnNotch NOTIFY trayDropEnabledChanged)
    // Which screens get a notch panel; `mac` at every launch (not stored).
    Q_PROPERTY(NotchScreenChoice::ScreenTarget screenTarget READ screenTarget WRITE storeScreenTarget NOTIFY
                   screenTargetChanged)
    // On which of those panels cards appear; `all` at every launch (not stored).
    Q_PROPERTY(NotchScreenChoice::NotificationScreens notificationScreens READ notificationScreens WRITE
                   storeNotificationScreens NOTIFY notificationScreensChanged)
    // Notifications are shown over the lock screen ("lockScreenNotifications", off).
    Q_PROPERTY(bool lockScreenNotificationsEnabled READ lockScreenNotificationsEnabled WRITE setLockScreenNotifications
                   NOTIFY lockScreenNotificationsEnabledChanged)
    // Notification text is hidden while locked ("hideTextWhenLocked", on).
    Q_PROPERTY(
        bool hideTextWhenLocked READ hideTextWhenLocked WRITE setHideTextWhenLocked NOTIFY hideTextWhenLockedChanged)
    // Hold time of a plain notification card ("notificationDuration", normal).
    Q_PROPERTY(NotificationDuration notificationDuration READ notificationDuration WRITE setNotificationDuration NOTIFY
                   notificationDurationChanged)

public:
    // Hold time of a plain notification card: 3, 5 or 8 s. Stored as "short", "normal", "long"
    // (the trailing underscore keeps the C++ keywords out).
    enum class NotificationDuration { short_, normal, long_ };
    Q_ENUM(NotificationDuration)

    static QString rawValue(NotificationDuration duration);
    // Exactly "short" or "long" select those; any other text gives normal.
    static NotificationDuration durationFromStored(const std::optional<QString> &stored);
    static double holdSeconds(NotificationDuration duration);

    explicit NotchController(NotchControllerSources sources, Scheduler &scheduler = Scheduler::shared(),
                             Defaults *defaults = nullptr, QObject *parent = nullptr);
    ~NotchController() override;

    NotchModel *model() const { return m_model.get(); }
    const NotchControllerSources &sources() const { return m_sources; }
    // What the tray card's buttons call, and what the root view's drop area hands file drags to.
    NotchTrayActions *trayActions() const { return m_trayActions.get(); }
    TrayDropDelegate *trayDrop() const { return m_trayDrop.get(); }

    // --- Owner hooks -------------------------------------------------------------------------

    // The panel layer; set once, before start().
    void setPanelHost(std::unique_ptr<NotchPanelHost> host);
    NotchPanelHost *panelHost() const { return m_panels.get(); }
    // A right click on the notch of the main panel, with that panel and the notch's rectangle in
    // it (panel points). Set by the application to open its menu under the notch.
    std::function<void(NotchPanel *panel, const QRectF &notchRect)> onNotchRightClick;
    // Opens the settings window at a section (none: where it was). Set by the application.
    std::function<void(std::optional<SettingsSection>)> showSettingsWindow;

    // --- Start and the model's owner callbacks -------------------------------------------------

    void start();
    bool isStarted() const { return m_started; }

    // The one-time Full Disk Access card: only while notifications are on and the database
    // exists but can't be read ("fullDiskAccessHintShown" then keeps it from coming back).
    void showFullDiskAccessHint();
    // The usage card of `tool`, or of every connected tool; with none connected and no tool
    // given, the settings window at its AI tools section.
    void showAIUsageCard(std::optional<AITool> tool);
    // What a click on a card does (the model's activation callback).
    void activateCard(const NotchNotification &card);
    // The card of a live tab, or none when there is nothing to show for it.
    std::optional<NotchNotification> makeLiveCard(const LiveTab &tab);
    // The panel that took the keyboard for a reply gives it back.
    void resignReplyFocus(bool reactivate);
    // The agent's question panel takes the keyboard for typing: not while the screen is locked,
    // and only where the main panel is under the pointer.
    void takeKeyboard();

    // --- Replies, reactions and calls (NotchControllerReplies.cpp) ----------------------------
    // A text reply on the shown card; the main panel takes the keyboard when it is under the pointer.
    void beginReply();
    // Sends the typed text (trimmed; nothing when empty) to the card's reply target.
    void sendReply(const QString &text);
    void sendReaction(const QString &emoji);
    // The application that was in front when a reply took the keyboard.
    std::optional<RunningApplication> appBeforeReply() const { return m_appBeforeReply; }
    // A reply ended by a click elsewhere gives the keyboard back to no one.
    void forgetAppBeforeReply() { m_appBeforeReply.reset(); }
    // The call card's two buttons.
    bool acceptCall();
    bool declineCall();
    // The AI usage alert hook: a card only for a connected tool whose alerts are not muted.
    void aiUsageAlert(const AIUsageAlert &alert);

    // --- Media and system keys (NotchControllerMedia.cpp) ----------------------------------------

    // A volume, mute or brightness key (`fine`: the small step): changes the level and shows its
    // HUD; false leaves the key to the system (nothing here can serve it).
    bool handleMediaKey(MediaKeyInterceptor::Key key, bool fine);
    // The Focus mode changed: its HUD, while "focusHUD" is on.
    void focusChanged(const FocusWatcher::Mode &mode, bool active);
    // Caps lock went on or off: its HUD, while "capsLockHUD" is on; an unchanged state is nothing.
    void capsLockChanged(bool on);
    // A new track started playing: the media card, unless the screen is locked.
    void newTrack(bool intro);
    // The level a running brightness ramp heads for; none when none runs.
    std::optional<double> brightnessTarget() const;

    // --- Pomodoro (NotchControllerPomodoro.cpp) ---------------------------------------------------

    // Turns the focus timer's callbacks into notch cards; once, after start(). Earlier callbacks
    // are replaced; each holds the controller weakly.
    void wirePomodoro();
    // The setup card when the timer is idle (its draft preset from the last session), else the
    // running card.
    void openPomodoro();
    // A scroll over the notch panel changes the setup card's minutes: true when it was used.
    bool handlePomodoroScroll(const QWheelEvent &event);

    // --- Screens -------------------------------------------------------------------------------

    // The screen of the main panel; none while no screen is attached.
    std::optional<ScreenDescription> screen() const { return m_screen; }
    QList<ScreenDescription> screens(ScreenTarget target) const;
    // A screen was attached, detached or changed, or the machine woke: a re-check now and 0.5,
    // 1.5 and 3.0 s later.
    void screensChanged();
    // Chooses the screen for `screenTarget` again and hands its geometry to the model and the
    // panels. Idempotent.
    void recheckScreens();

    // --- Session events ------------------------------------------------------------------------

    // Lock and unlock (NotchControllerLock.cpp): the lock layout in the lock-screen window while a
    // LockScreenSpace is available, hidden card texts, the padlock, the unlock HUD and the cards
    // held back while locked. A second lock while locked is ignored; an unlock always runs fully.
    void screenDidLock();
    void screenDidUnlock();
    // Keeps the media card on the lock screen while music played within the last minute.
    void refreshLockMedia();
    bool isScreenLocked() const { return m_isScreenLocked; }
    // The lock layout's card centre, 0.34 × the lock screen's height (valid after a lock).
    double lockCardCenterY() const { return m_lock.cardCenterY; }
    void systemDidWake();
    void screensDidWake();
    // Caps lock was on when the controller was made.
    bool capsLockOn() const { return m_capsLockOn; }

    // --- Notification intake (NotchControllerIntake.cpp, NotchControllerIntakeReads.cpp) -------
    // The handlers the controller installs on the notification sources at start; each writes its
    // decisions into the log watcher's diary.

    void handlePresented(const QString &bundleIdentifier);
    void handleLogContent(NotchNotification card);
    void handleDatabaseSaved();
    void handleDatabaseRow(NotchNotification card);
    void handleNotificationsConnected();
    // Rows that left the Notification Center (or the desktop's notification server): their cards
    // leave the notch and the held cards.
    void handleRemovedFromCenter(const QSet<NotchNotification::SourceKey> &keys);
    // What reads the sending applications' own stores; the default wraps the appReader source
    // when it is an AppMessageReader, else nothing can be read.
    void setTextReader(std::unique_ptr<NotificationTextReader> reader);
    // Cards held back while locked without lock-screen notifications, oldest first.
    const QList<NotchNotification> &heldWhileLocked() const { return m_intake.heldWhileLocked; }

    // --- Web sessions and read checks (NotchControllerWeb.cpp) ----------------------------------
    // The checks that withdraw the cards of chats read elsewhere; made by start().
    const ChatReadChecks *readChecks() const { return m_readChecks.get(); }

    // --- Diagnostics (NotchControllerDiagnostics.cpp) -------------------------------------------
    // The report of every watcher's state; diagnosticsReport() also leaves it on the clipboard.
    QString diagnosticsText() const;
    QString diagnosticsReport();
    // "niente in riproduzione", or the name of the application playing.
    QString musicSourceText() const;

    // --- Calls and the agent's questions (NotchControllerCalls.cpp) ----------------------------
    // A ringing call (not while locked) and its end; a question of the coding agent shown and
    // ended. A question displaced by a call is shown again when the call ends.
    void callRang(const IncomingCall &call);
    void callEnded(const IncomingCall &call);
    void askShown(const NotchNotification &card);
    void askEnded(const QUuid &id);

    // --- Source cards (NotchControllerSourceCards.cpp) -------------------------------------------
    // What the device, connection, battery, phone, meeting and energy-guard sources report, under
    // their switches and the lock rules; installed at start, each holding the controller weakly.
    void deviceConnected(const ConnectedDevice &device);
    void deviceBatteryLow(const ConnectedDevice &device);
    void deviceDisconnected(const ConnectedDevice &device);
    void connectionEvent(const ConnectionAlert &alert);
    void macBatteryEvent(const MacBatteryAlert &alert);
    // A phone on a cable: with the phone link running, an Apple phone's card waits (0.1 s polls,
    // at most 4 s) for the phone's name; any other at once. Nothing while locked or switched off.
    void phoneConnected(const ConnectedDevice &device, const std::optional<QString> &serial);
    void meetingHidden();
    void meetingSoon(const UpcomingMeeting &meeting);
    // The bulletin-added signal: a database read now and 0.15, 0.5 and 1.2 s later.
    void bulletinAdded();

    // --- Controller hooks (NotchControllerHooks.cpp) -------------------------------------------
    // The energy guard's diary text of the notch's state.
    QString energyStateText() const;
    // The energy guard's brake: springs settle; from level 2 the panels' views are rebuilt, unless
    // the lock-screen window is up.
    void brake(int level);
    // The invitation on the shown card answered from its chips (a preview only pretends).
    void respondToInvite(InviteResponse response);

    // --- Card actions (NotchControllerActions.cpp) ----------------------------------------------
    // The five sets the card views act through; every closure holds the controller weakly. The
    // reply set reaches the views through NotchReplyActions, installed at start.
    NotchCardActions cardActions();
    CallActions callActions();
    ReplyActions replyActions();

    // --- Live tabs (NotchControllerLiveTabs.cpp) -------------------------------------------------
    // A scroll over a capturing panel: the tray row, the Pomodoro setup card, then the live tabs;
    // true when one of them used it (the event is then swallowed).
    bool routeScroll(const NotchScrollEvent &event);
    bool scrollTrayRow(const NotchScrollEvent &event);
    bool handleLiveScroll(const NotchScrollEvent &event);
    // The live views worth opening on hover, in the user's live-tab order.
    QList<LiveTab> hoverLiveTabs() const;
    // The pointer rests on the notch: the first hover tab's card opens (with the tab pill when
    // there are more).
    void showHoverPlayer();
    double liveScrollX() const { return m_liveScroll.x; }
    bool liveScrollFired() const { return m_liveScroll.fired; }

    // --- Feature switches: getters ----------------------------------------------------------

    bool realNotificationsEnabled() const { return m_realNotificationsEnabled; }
    bool hideSystemBanners() const { return m_hideSystemBanners; }
    bool systemHUDEnabled() const { return m_systemHUDEnabled; }
    bool unlockAnimationEnabled() const { return m_unlockAnimationEnabled; }
    bool deviceBatteryAlertsEnabled() const { return m_deviceBatteryAlertsEnabled; }
    bool macBatteryPlugEnabled() const { return m_macBatteryPlugEnabled; }
    bool macBatteryFullEnabled() const { return m_macBatteryFullEnabled; }
    bool macBatteryLowEnabled() const { return m_macBatteryLowEnabled; }
    bool connectionAlertsEnabled() const { return m_connectionAlertsEnabled; }
    bool bluetoothDisconnectAlertsEnabled() const { return m_bluetoothDisconnectAlertsEnabled; }
    bool phoneCableEnabled() const { return m_phoneCableEnabled; }
    const std::set<AITool> &aiConnected() const { return m_aiConnected; }
    const std::set<AITool> &aiAlertsOff() const { return m_aiAlertsOff; }
    QStringList aiConnectedNames() const;
    QStringList aiAlertsOffNames() const;
    std::optional<MenuBarUsageChoice> menuBarUsage() const { return m_menuBarUsage; }
    QString menuBarUsageKey() const { return m_menuBarUsage ? m_menuBarUsage->key() : QString(); }
    MenuBarUsageBackground menuBarUsageBackground() const { return m_menuBarUsageBackground; }
    QString menuBarUsageBackgroundName() const { return MenuBarUsage::rawValue(m_menuBarUsageBackground); }
    MenuBarUsageStyle menuBarUsageStyle() const { return m_menuBarUsageStyle; }
    QString menuBarUsageStyleName() const { return MenuBarUsage::rawValue(m_menuBarUsageStyle); }
    NotchPullAction notchPullAction() const { return m_notchPullAction; }
    QString notchPullActionName() const { return NotchPull::rawValue(m_notchPullAction); }
    bool musicHoverEnabled() const { return m_musicHoverEnabled; }
    bool aiLiveTabsEnabled() const { return m_aiLiveTabsEnabled; }
    bool trayDropEnabled() const { return m_trayDropEnabled; }
    ScreenTarget screenTarget() const { return m_screenTarget; }
    NotificationScreens notificationScreens() const { return m_notificationScreens; }
    bool lockScreenNotificationsEnabled() const { return m_lockScreenNotificationsEnabled; }
    bool hideTextWhenLocked() const { return m_hideTextWhenLocked; }
    NotificationDuration notificationDuration() const { return m_notificationDuration; }

    // --- Feature switches: plain setters (store and notify only) ------------------------------

    void storeRealNotificationsEnabled(bool on);
    void storeHideSystemBanners(bool on);
    void storeSystemHUDEnabled(bool on);
    void storeUnlockAnimationEnabled(bool on);
    void storeDeviceBatteryAlertsEnabled(bool on);
    void storeMacBatteryPlugEnabled(bool on);
    void storeMacBatteryFullEnabled(bool on);
    void storeMacBatteryLowEnabled(bool on);
    void storeConnectionAlertsEnabled(bool on);
    void storeBluetoothDisconnectAlertsEnabled(bool on);
    void storePhoneCableEnabled(bool on);
    void storeAIConnected(std::set<AITool> tools);
    void storeAIAlertsOff(std::set<AITool> tools);
    void storeMenuBarUsage(std::optional<MenuBarUsageChoice> choice);
    void storeMenuBarUsageBackground(MenuBarUsageBackground background);
    void storeMenuBarUsageStyle(MenuBarUsageStyle style);
    void storeNotchPullAction(NotchPullAction action);
    void storeMusicHoverEnabled(bool on);
    void storeAILiveTabsEnabled(bool on);
    void storeTrayDropEnabled(bool on);
    void storeScreenTarget(ScreenTarget target);
    void storeNotificationScreens(NotificationScreens screens);
    void storeLockScreenNotificationsEnabled(bool on);
    void storeHideTextWhenLocked(bool on);
    void storeNotificationDuration(NotificationDuration duration);

    // --- Feature switches: persisting setters ---------------------------------------------------

    void setNotificationDuration(NotificationDuration duration);
    void setLockScreenNotifications(bool on);
    void setHideTextWhenLocked(bool on);
    void setDeviceBatteryAlerts(bool on);
    void setMacBatteryPlugAlert(bool on);
    void setMacBatteryFullAlert(bool on);
    void setMacBatteryLowAlert(bool on);
    void setConnectionLostAlert(bool on);
    void setBluetoothDisconnectAlert(bool on);
    void setPhoneCableCard(bool on);
    void setRealNotificationsEnabled(bool on);
    void setHideSystemBanners(bool on);
    void setSystemHUDEnabled(bool on);
    void setTrayDropOnNotch(bool on);
    void setMusicHoverPlayer(bool on);
    void setAILiveTabs(bool on);
    void setUnlockAnimationEnabled(bool on);
    // The model's ring style of the volume and brightness HUDs ("volumeRingHUD").
    void setVolumeRingHUD(bool on);
    // The drawn notch stays visible at rest ("fakeNotchAtRest", no property of ours).
    void setFakeNotchAtRest(bool on);
    // Re-applies the banner switch 1.2 s from now; a new call replaces a pending one.
    void scheduleBannerReapply();
    // The same, only while both the banner and the notification switches are on.
    void reapplyBannersSoon();

    // --- AI tools and the menu-bar gauge -------------------------------------------------------

    void connectAITool(AITool tool);
    void disconnectAITool(AITool tool);
    void setAIAlerts(AITool tool, bool enabled);
    // One usage fetch of the tool now; `done` when it finished.
    void refreshAIUsage(AITool tool, std::function<void()> done = {});
    void setMenuBarUsage(std::optional<MenuBarUsageChoice> choice);
    void setMenuBarUsageBackground(MenuBarUsageBackground background);
    void setMenuBarUsageStyle(MenuBarUsageStyle style);
    AIUsageFeed &usageFeed(AITool tool) const;

Q_SIGNALS:
    void realNotificationsEnabledChanged();
    void hideSystemBannersChanged();
    void systemHUDEnabledChanged();
    void unlockAnimationEnabledChanged();
    void deviceBatteryAlertsEnabledChanged();
    void macBatteryPlugEnabledChanged();
    void macBatteryFullEnabledChanged();
    void macBatteryLowEnabledChanged();
    void connectionAlertsEnabledChanged();
    void bluetoothDisconnectAlertsEnabledChanged();
    void phoneCableEnabledChanged();
    void aiConnectedChanged();
    // A tool's usage snapshot changed (usageFeed(tool).snapshot()).
    void aiUsageSnapshotChanged();
    void aiAlertsOffChanged();
    void menuBarUsageChanged();
    void menuBarUsageBackgroundChanged();
    void menuBarUsageStyleChanged();
    void notchPullActionChanged();
    void musicHoverEnabledChanged();
    void aiLiveTabsEnabledChanged();
    void trayDropEnabledChanged();
    void screenTargetChanged();
    void notificationScreensChanged();
    void lockScreenNotificationsEnabledChanged();
    void hideTextWhenLockedChanged();
    void notificationDurationChanged();

private:
    void readSwitches();
    void writeBool(const QString &key, bool on);
    NotchNotification usageCard(AITool tool);
    void activateCallCard(const NotchNotification &card);
    Task runBannerReapply();
    ReplyServices replyServices() const;
    Task runReply(QString text, ReplyTarget target, QUuid replyID, std::optional<RunningApplication> captured);
    Task runReaction(QString emoji, ReplyTarget target, QUuid replyID);
    void playReplyTap();
    bool takeKeyFocus();
    void wireCallRing();
    void wireSourceCallbacks();
    void wireEnergyGuard();
    void wireInviteAnswers();
    void wireChatOpener();
    void installReplyActions();
    void postUnderLockRule(NotchNotification card, NotchLockRule rule);
    Task waitForPhoneName(PhoneConnection connection);
    Task pollForBulletin(double delay);
    Task answerInvite(EventInvite invite, InviteResponse response);
    void switchLiveTabBy(int step);

    // What the model's card flow asks of the voice player, the Telegram session and the timer.
    void installCardServices();
    // start(), in its order (NotchControllerStart.cpp).
    void installModelCallbacks();
    void observeScreens();
    void startNotificationSources();
    void startMessagingAndSystemHooks();
    void startAskCentreAndBanners();
    void startMediaAndMeetings();
    void startDevicesAndUsage();
    void installMediaCallbacks();
    // Follows the output volume and the panel's brightness for the HUDs of changes made elsewhere.
    void watchSystemLevels();
    void detachMediaCard();
    void detachFromSources();
    void installIntakeCallbacks();
    void startDesktopNotifications();
    void observeScreenLock();

    // Lock helpers (NotchControllerLock.cpp).
    double lockScreenHeight() const;
    Task lockGlyphAfterLock();
    Task closeLockWindowLater();
    Task postHeldAfterUnlock(bool glyphShown, QList<NotchNotification> held);

    // Intake helpers.
    bool isExcluded(const QString &lowerBundle) const;
    bool holdsWhileLocked() const;
    void hold(NotchNotification card);
    void rememberShown(const std::optional<QString> &app, const QStringList &texts);
    bool wasShownInstantly(const NotchNotification &card);
    bool consumeSkipMark(const QString &lowerBundle);
    void deliver(NotchNotification card);
    void deliverRead(const NotificationTextRead &read, const QString &bundleIdentifier);
    void diary(const QString &line);
    Task appTextRetry(QString bundleIdentifier);
    Task pollAgainAfterSave();

    // Web sessions and read checks (NotchControllerWeb.cpp).
    bool waitsForWebSession(const QString &lowerBundle) const;
    // A notification of a messenger whose web session is off or waits for its sign-in is dropped:
    // true then, with a diary line and one more in the diagnostics' count.
    bool dropsForWebSession(const QString &bundleIdentifier);
    // A WhatsApp desktop client's card answers through the web session while it is ready.
    void attachWhatsAppClientReply(NotchNotification &card) const;
    void resolveWhatsAppMentions(NotchNotification &card);
    void lookUpTelegramText(const QString &bundleIdentifier);
    Task telegramTextLookup(QString bundleIdentifier);
    void startReadChecks();
    void withdrawChatsReadElsewhere(const QSet<QString> &keys);
    // The tray card's actions and the drop delegate over the model and the tray (NotchControllerTray.cpp).
    void makeTrayWiring();

    Scheduler &m_scheduler;
    Defaults &m_defaults;
    NotchControllerSources m_sources;
    MotionPreference *m_motion;
    std::unique_ptr<NotchPanelHost> m_panels;
    std::unique_ptr<NotchModel> m_model;
    Task m_bannersReapply;
    std::unique_ptr<ChatReadChecks> m_readChecks;
    std::unique_ptr<MediaKeyHandler> m_mediaKeys;
    std::unique_ptr<SystemChangeHud> m_systemChanges;
    bool m_started = false;

    bool m_realNotificationsEnabled = true;
    bool m_hideSystemBanners = false;
    bool m_systemHUDEnabled = true;
    bool m_unlockAnimationEnabled = true;
    bool m_deviceBatteryAlertsEnabled = true;
    bool m_macBatteryPlugEnabled = true;
    bool m_macBatteryFullEnabled = true;
    bool m_macBatteryLowEnabled = true;
    bool m_connectionAlertsEnabled = true;
    bool m_bluetoothDisconnectAlertsEnabled = true;
    bool m_phoneCableEnabled = true;
    std::set<AITool> m_aiConnected;
    std::set<AITool> m_aiAlertsOff;
    std::optional<MenuBarUsageChoice> m_menuBarUsage;
    MenuBarUsageBackground m_menuBarUsageBackground = MenuBarUsageBackground::translucent;
    MenuBarUsageStyle m_menuBarUsageStyle = MenuBarUsageStyle::ticks;
    NotchPullAction m_notchPullAction = NotchPullAction::fileTray;
    bool m_musicHoverEnabled = true;
    bool m_aiLiveTabsEnabled = true;
    bool m_trayDropEnabled = true;
    std::optional<ScreenDescription> m_screen;
    ScreenTarget m_screenTarget = ScreenTarget::mac;
    NotificationScreens m_notificationScreens = NotificationScreens::all;
    bool m_isScreenLocked = false;
    std::optional<RunningApplication> m_appBeforeReply;
    bool m_lockScreenNotificationsEnabled = false;
    bool m_hideTextWhenLocked = true;
    bool m_capsLockOn = false;
    NotificationDuration m_notificationDuration = NotificationDuration::normal;
    NotchLockState m_lock;
    NotchIntakeState m_intake;
    // Notifications dropped while their web session was off or waiting: WhatsApp's, Telegram's.
    int m_webWaitDrops[2] = {0, 0};
    std::unique_ptr<NotificationTextReader> m_textReader;
    // The agent's question on show or waiting for its answer.
    std::optional<NotchNotification> m_askCard;
    NotchLiveScroll m_liveScroll;
    // What a card click uses to open a WhatsApp chat; installed at start.
    std::unique_ptr<NotchChatOpener> m_chatOpener;
    double m_lastHoverMeetingRead = -1e9;
    // Last, so they go before the model and the tray they act on.
    std::unique_ptr<SharingTextMask> m_sharingMask;
    std::unique_ptr<NotchTrayActions> m_trayActions;
    std::unique_ptr<TrayDropDelegate> m_trayDrop;
};
