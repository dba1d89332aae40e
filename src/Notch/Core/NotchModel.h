#pragma once

#include "Records/ReplyState.h"
#include "Notch/Core/NotchGeometry.h"
#include "Notch/Core/NotchHUD.h"
#include "Notch/Core/CardServices.h"
#include "Notch/Core/MissedList.h"
#include "Notch/Core/NotchModelTypes.h"
#include "Notch/Core/NotchNotification.h"
#include "Notch/Core/NotchRenderState.h"
#include "Notch/Core/NotchSpring.h"
#include "Notch/Core/Spring.h"
#include "Platform/HapticFeedback.h"
#include "Support/Scheduler.h"
#include "Support/Task.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QUuid>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class TextMeasurer;
class Workspace;

// The one observable state of the notch: the card phase machine and the card on show, the
// queue, the back card and the desk and lock-screen stacks, the HUD (its own object), the reply, call and
// live-tab state, the drag and discard state, and the 27 springs every frame is computed from.
//
// The controller creates exactly one with the geometry of the chosen screen and drives it
// through its operations; the views read the observed fields below and, for each frame they
// draw while `isAnimating` is true, `renderState(time)`. Operations never draw: they re-aim
// springs with setSpring() and end with wake().
//
// Observed fields notify only on a real change; `current`, `behind`, `liveSwap`, `askExpanded`,
// `deskStack` and `lockStack` notify on every write. Fields used only inside the model are plain
// public storage below and are never observed.
//
// Times are seconds since 1 January 2001 UTC on the scheduler's wall clock; waits run on its
// monotonic clock. Main thread only.
class NotchModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The notch model is created by the controller")

    // Card phase of the notch.
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    // The card dropping, shown or retracting; an empty record while `hasCurrent` is false.
    Q_PROPERTY(NotchNotification current READ currentCard NOTIFY currentChanged)
    // There is a current card.
    Q_PROPERTY(bool hasCurrent READ hasCurrent NOTIFY currentChanged)
    // Notch size, hardware-notch flag, panel size and backing scale of the screen.
    Q_PROPERTY(NotchGeometry geometry READ geometry NOTIFY geometryChanged)
    // The heads-up display opening out of the notch.
    Q_PROPERTY(NotchHUD *hud READ hud CONSTANT)
    // The pointer is over the shown card.
    Q_PROPERTY(bool isHoveringCard READ isHoveringCard NOTIFY isHoveringCardChanged)
    // The pointer is over the notch.
    Q_PROPERTY(bool isHoveringNotch READ isHoveringNotch NOTIFY isHoveringNotchChanged)
    // Frames are being drawn: true from a wake until every spring has settled.
    Q_PROPERTY(bool isAnimating READ isAnimating NOTIFY isAnimatingChanged)
    // The placeholder orbit animation runs.
    Q_PROPERTY(bool isOrbiting READ isOrbiting NOTIFY isOrbitingChanged)
    // Seconds a plain notification card is held (3, 5 or 8).
    Q_PROPERTY(double displayDuration READ displayDuration NOTIFY displayDurationChanged)
    // A file drag hovers over the drop zone.
    Q_PROPERTY(bool isDropTargeted READ isDropTargeted NOTIFY isDropTargetedChanged)
    // The tray card shows its confirm step.
    Q_PROPERTY(bool trayConfirming READ trayConfirming NOTIFY trayConfirmingChanged)
    // The back card kept behind the current one; an empty record while `hasBehind` is false.
    Q_PROPERTY(NotchNotification behind READ behindCard NOTIFY behindChanged)
    // There is a back card.
    Q_PROPERTY(bool hasBehind READ hasBehind NOTIFY behindChanged)
    // The live-tab cross-fade in progress (a NotchLiveSwap), or null.
    Q_PROPERTY(QVariant liveSwap READ liveSwapVariant NOTIFY liveSwapChanged)
    // The user drags the shown card.
    Q_PROPERTY(bool isDraggingCard READ isDraggingCard NOTIFY isDraggingCardChanged)
    // Id of the card being replied to, or null.
    Q_PROPERTY(QVariant replyingID READ replyingIDVariant NOTIFY replyingIDChanged)
    Q_PROPERTY(ReplyState replyState READ replyState NOTIFY replyStateChanged)
    Q_PROPERTY(Reply::Mode replyMode READ replyMode NOTIFY replyModeChanged)
    // Expanded size of an agent-question card (a NotchAskExpansion), or null.
    Q_PROPERTY(QVariant askExpanded READ askExpandedVariant NOTIFY askExpandedChanged)
    // Id of the media card whose intro animation has played, or null.
    Q_PROPERTY(QVariant mediaIntroDoneID READ mediaIntroDoneIDVariant NOTIFY mediaIntroDoneIDChanged)
    // Id of the AI usage card whose intro animation has played, or null.
    Q_PROPERTY(QVariant aiIntroDoneID READ aiIntroDoneIDVariant NOTIFY aiIntroDoneIDChanged)
    // The lock-screen layout is on.
    Q_PROPERTY(bool lockLayout READ lockLayout NOTIFY lockLayoutChanged)
    // Vertical centre of the card in the lock layout, in points, or null.
    Q_PROPERTY(QVariant lockCardCenterY READ lockCardCenterYVariant NOTIFY lockCardCenterYChanged)
    // Extra panel height for the lock layout, in points.
    Q_PROPERTY(double lockExtraHeight READ lockExtraHeight NOTIFY lockExtraHeightChanged)
    // Earlier cards stacked behind the shown card, newest first (NotchLockStackItem values).
    Q_PROPERTY(QVariantList deskStack READ deskStackVariant NOTIFY deskStackChanged)
    // The desk stack is fanned out.
    Q_PROPERTY(bool deskExpanded READ deskExpanded NOTIFY deskExpandedChanged)
    // Cards collected while the screen is locked, newest first (NotchLockStackItem values).
    Q_PROPERTY(QVariantList lockStack READ lockStackVariant NOTIFY lockStackChanged)
    // The lock stack is fanned out.
    Q_PROPERTY(bool lockStackExpanded READ lockStackExpanded NOTIFY lockStackExpandedChanged)
    // Time of the unlock click animation, seconds since 2001.
    Q_PROPERTY(double unlockClickTime READ unlockClickTime NOTIFY unlockClickTimeChanged)
    // The screen is locked.
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY isLockedChanged)
    // The media card is shown on the lock screen.
    Q_PROPERTY(bool lockScreenMedia READ lockScreenMedia NOTIFY lockScreenMediaChanged)

public:
    enum class Phase { idle, dropping, shown, retracting };
    Q_ENUM(Phase)

    using LockStackItem = NotchLockStackItem;
    using LiveSwap = NotchLiveSwap;
    using HoverDrop = NotchHoverDrop;
    using AskExpansion = NotchAskExpansion;

    // Start and frame of the crumbling missed-list card.
    struct Crumble
    {
        double start = 0;
        QRectF rect;
    };

    // Builds the model for `geometry`: every field at its default, the springs snapped to the
    // rest geometry (which wakes the animation), and the missed list hooked up. Without a
    // `missed` list an empty in-memory list is used.
    explicit NotchModel(const NotchGeometry &geometry, std::unique_ptr<MissedList> missed = nullptr,
                        Scheduler &scheduler = Scheduler::shared(), QObject *parent = nullptr);
    ~NotchModel() override;

    // --- Observed fields -------------------------------------------------------------------

    Phase phase() const { return m_phase; }
    void setPhase(Phase phase);
    const std::optional<NotchNotification> &current() const { return m_current; }
    NotchNotification currentCard() const;
    bool hasCurrent() const { return m_current.has_value(); }
    void setCurrent(std::optional<NotchNotification> card); // always notifies
    const NotchGeometry &geometry() const { return m_geometry; }
    NotchHUD *hud() const { return m_hud; }
    // Stores a geometry that differs in any field and snaps the springs to its rest state.
    void setGeometry(const NotchGeometry &geometry);
    bool isHoveringCard() const { return m_isHoveringCard; }
    void setIsHoveringCard(bool hovering);
    bool isHoveringNotch() const { return m_isHoveringNotch; }
    void setIsHoveringNotch(bool hovering);
    bool isAnimating() const { return m_isAnimating; }
    void setIsAnimating(bool animating);
    bool isOrbiting() const { return m_isOrbiting; }
    void setIsOrbiting(bool orbiting);
    double displayDuration() const { return m_displayDuration; }
    void setDisplayDuration(double seconds);
    bool isDropTargeted() const { return m_isDropTargeted; }
    // Stores the flag; false also forgets `dropLocation` (even when the flag was already false).
    void setIsDropTargeted(bool targeted);
    bool trayConfirming() const { return m_trayConfirming; }
    // Plain observed write (the tray operation `setTrayConfirming` belongs to the tray card).
    void storeTrayConfirming(bool confirming);
    const std::optional<NotchNotification> &behind() const { return m_behind; }
    NotchNotification behindCard() const;
    bool hasBehind() const { return m_behind.has_value(); }
    void setBehind(std::optional<NotchNotification> card); // always notifies
    const std::optional<LiveSwap> &liveSwap() const { return m_liveSwap; }
    void setLiveSwap(std::optional<LiveSwap> swap); // always notifies
    bool isDraggingCard() const { return m_isDraggingCard; }
    void setIsDraggingCard(bool dragging);
    std::optional<QUuid> replyingID() const { return m_replyingID; }
    void setReplyingID(std::optional<QUuid> id);
    ReplyState replyState() const { return m_replyState; }
    // Plain observed write (the reply operation `setReplyState` has its own rule).
    void storeReplyState(const ReplyState &state);
    ReplyMode replyMode() const { return m_replyMode; }
    void setReplyMode(ReplyMode mode);
    const std::optional<AskExpansion> &askExpanded() const { return m_askExpanded; }
    // Plain observed write, always notifies (the operation `setAskExpanded` has its own rule).
    void storeAskExpanded(std::optional<AskExpansion> expansion);
    std::optional<QUuid> mediaIntroDoneID() const { return m_mediaIntroDoneID; }
    void setMediaIntroDoneID(std::optional<QUuid> id);
    std::optional<QUuid> aiIntroDoneID() const { return m_aiIntroDoneID; }
    void setAiIntroDoneID(std::optional<QUuid> id);
    bool lockLayout() const { return m_lockLayout; }
    // Plain observed write (the lock operation `setLockLayout` has its own sequence).
    void storeLockLayout(bool on);
    std::optional<double> lockCardCenterY() const { return m_lockCardCenterY; }
    void setLockCardCenterY(std::optional<double> y);
    double lockExtraHeight() const { return m_lockExtraHeight; }
    void setLockExtraHeight(double height);
    const QList<LockStackItem> &deskStack() const { return m_deskStack; }
    void setDeskStack(QList<LockStackItem> items); // always notifies
    bool deskExpanded() const { return m_deskExpanded; }
    void setDeskExpanded(bool expanded);
    const QList<LockStackItem> &lockStack() const { return m_lockStack; }
    void setLockStack(QList<LockStackItem> items); // always notifies
    bool lockStackExpanded() const { return m_lockStackExpanded; }
    void setLockStackExpanded(bool expanded);
    double unlockClickTime() const { return m_unlockClickTime; }
    void setUnlockClickTime(double time);
    bool isLocked() const { return m_isLocked; }
    void setIsLocked(bool locked);
    bool lockScreenMedia() const { return m_lockScreenMedia; }
    void setLockScreenMedia(bool shown);

    // The missed-notifications list, created or received at construction and kept for life.
    MissedList &missed() const { return *m_missed; }

    // --- State queries and diagnostics -------------------------------------------------------

    // Size the notch blob rests at with no card.
    Q_INVOKABLE QSizeF restNotchSize() const;
    // The shown card may be dragged.
    Q_INVOKABLE bool canDragCard() const;
    // A reply is open on the current card.
    Q_INVOKABLE bool isReplying() const;
    // Fans the lock stack in or out (lock layout with two items or more only).
    Q_INVOKABLE void toggleLockStack();
    // One-line state text for the notification diary and the diagnostics report.
    QString stateSummary() const;
    // Two-line state dump for the pointer-poll diagnostics.
    QString debugDescription() const;

    // --- Springs and frames -------------------------------------------------------------------

    // Re-aims `spring` at `target` from its value and velocity now; `response` is the undamped
    // period in seconds, `damping` the damping ratio. Does not wake.
    void setSpring(NotchSpring spring, double target, double response, double damping);
    void setSpring(NotchSpring spring, double target, SpringMotion motion)
    {
        setSpring(spring, target, motion.response, motion.damping);
    }
    // Starts the frame animation, or keeps it going, until every spring has settled and
    // `awakeUntil` has passed; calls `onWake` every time.
    void wake();
    // Size of the notch while it stays visible.
    Q_INVOKABLE QSizeF closedSize() const;
    // The frame at `time` (seconds since 2001). Changes nothing.
    Q_INVOKABLE NotchRenderState renderState(double time) const;
    // Prepares the droplet chain of a batch of cards, in batch order. Does not wake.
    void startDropChain(const QList<NotchNotification> &cards);

    // --- Card geometry (pure functions of the state; sizes in points, times in seconds) --------

    Q_INVOKABLE QSizeF baseCardSize(const NotchNotification &card) const;
    // The base size, 44 taller while a reply bar is open on a card that has no room for it.
    Q_INVOKABLE QSizeF cardSize(const NotchNotification &card) const;
    Q_INVOKABLE QSizeF cardHoverGrowth() const;
    Q_INVOKABLE double cardCenterY(const NotchNotification &card) const;
    Q_INVOKABLE QRectF cardFrame(const NotchNotification &card) const;
    Q_INVOKABLE static double cardCornerRadius(double width, double height);
    Q_INVOKABLE double cardContentInset() const;
    Q_INVOKABLE double liveSwapProgress(double time) const;
    Q_INVOKABLE QRectF displayedCardFrame(double time) const;
    QRectF liveSwapCardFrame(const NotchNotification &from, const NotchNotification &to) const;
    Q_INVOKABLE double liveTabsPillState(double time) const;
    std::optional<QRectF> liveTabsPillFrame(double time) const;
    std::optional<QRectF> deskStackFrame(double time) const;
    Q_INVOKABLE double lockCardTop() const;
    // The user keeps a drawn notch at rest ("fakeNotchAtRest", true unless a Bool says otherwise).
    static bool fakeNotchAtRest();
    // Re-aims the card's size, corner and centre springs at the card on show, then wakes.
    void retargetCardSprings();

    // --- Rest snap, discard reset and the missed pill ------------------------------------------

    // Snaps the springs to the rest geometry, resets the discard and HUD state, and wakes.
    void snapToRest();
    // Clears the whole discard state at `now`.
    void resetDiscard(double now);
    // Queues and starts the missed pill when the notch is idle and something was missed.
    void showMissedPill();
    // Follows a change of the missed list.
    void missedDidChange();

    // --- Card flow: posting, queue, lifecycle, hold, closing and hand-over ---------------------
    // A card's road: post() ranks, merges, stacks on the lock screen, queues or swaps it in;
    // startNext() starts one run (runCard) at a time, which drops the card, holds it while it
    // checks every 0.05 s whether it must give way, and ends in retract() or vanish(), which
    // start the next run. Everything else steers the shown card through `remaining`,
    // `vanishRequested`, `trayRequested`, `ringingCallID` and `withdrawnID`.

    // The single door through which every source hands a card to the notch.
    void post(NotchNotification card);
    // Empties the queue and shows `card` next (the goodbye card): no ranking, merging or stacking.
    void replaceAll(NotchNotification card);
    // Queues a card: other kinds at the end, standard cards before the first queued standard
    // card of a lower priority.
    void enqueue(const NotchNotification &card);
    // Folds a standard card into the shown, dropping or first queued card of its application;
    // true when it took that card's place.
    bool mergeSameApp(NotchNotification card);
    // Puts a card on the lock-screen stack, folding it into the newest entry of its application.
    void postToLockStack(NotchNotification card);
    // The shown card may not be replaced by waiting cards (a finished Pomodoro, the countdown).
    bool isUninterruptible() const;
    // Starts the run of the first queued card when the notch is idle.
    void startNext();
    // Exchanges the shown card for `card` while the notch stays open.
    void swapCard(NotchNotification card);
    // Keeps the replaced card `card` as the back card, starting from `frame` and `radius`.
    void sendBehind(const NotchNotification &card, const QRectF &frame, double radius);
    // Waits `seconds` times the card pace (read now). Await it inside a card task.
    SleepAwaiter pacedSleep(double seconds);
    // Priority of a card's application (AppPriority rank of its bundle identifier or pending key).
    int cardRank(const NotchNotification &card) const;

    // The hold time `card` gets when it becomes the shown card (possibly infinite).
    double holdTime(const NotchNotification &card) const;
    // The countdown of the shown card stands still.
    bool holdPaused() const;
    // One 0.05 s countdown step of the shown card's `remaining`.
    void countdownStep();
    // Something a pass of the hold loop or its countdown reads may have changed: a hold that
    // stands still (holdIsStill) goes on at its next 0.05 s tick, as a poll would have seen it.
    // Every change of the model's own state does this itself.
    void holdMayChange();

    // Closing sequences awaited at the end of a run; both return the model to idle and start
    // what comes next.
    Task retract();
    Task vanish();
    void gulp(const QSizeF &rest);
    // First moment from `start` (steps of 1/240 s, before start + 1.5 s) at which `spring` is at
    // or below `threshold`.
    std::optional<double> crossingTime(NotchSpring spring, double threshold, double start) const;
    // Animates the notch back to its rest size (swollen while the pointer is on it).
    void settleToRest();

    // Hand-over while a card is shown: up to three queued cards come in at once.
    QList<NotchNotification> takeChainBatch();
    void chain(const QList<NotchNotification> &batch);
    // The shown blob grows into `card`, which becomes the shown card with its own hold.
    void growInto(NotchNotification card);
    // Puts the card of the shown card's next live tab behind it.
    void peekNextLiveTab();
    // Hands a card that ended unseen to the missed list, once.
    void recordIfUnseen(const std::optional<NotchNotification> &card);
    // The waiting bounce of a shown placeholder.
    void pendingBounce();

    // The back card fades in `duration` seconds and is dropped, with the desk stack, after
    // twice that; without a back card the desk stack is emptied at once.
    void clearBehind(double duration);
    // Drops the back card and the desk stack at once.
    void clearBehindNow();
    // Closes the open reply; a sent reply ends its card.
    void endReply(bool sent);
    // Discards the shown card: it vanishes instead of retracting and is not missed.
    void discardCard();

    // A call-style card rings: it is shown at once (before anything queued, or in place of the
    // shown card unless that is the tray) and held while its call id is `ringingCallID`.
    void showCallCard(NotchNotification card);
    // The call `id` stopped ringing: its card ends at the next hold tick, queued ones go.
    void endCall(const QUuid &id);
    // The meeting's own window is back: the shown meeting card ends, queued ones go.
    void dismissMeetingCards();

    // --- Placeholders, replies, withdrawal, stacks, lock and live tabs (NotchModel<Topic>.cpp) --

    // A notification whose text can't be read yet: held back 1 s, then posted; further ones of
    // the application count it up wherever it waits or shows.
    void postPending(NotchNotification placeholder);
    // The real card takes its placeholder's place; false when the caller must post it.
    bool fulfilPending(NotchNotification card);
    static QString pendingTitle(int count);
    bool beginReply(ReplyMode mode);
    void setReplyState(const ReplyState &state);
    void setAskExpanded(const QUuid &id, std::optional<QSizeF> size);
    void resolveInvite(bool answered);
    // Removes the cards of the keys everywhere; a card being replied to, dragged or vanishing stays.
    void withdraw(const QSet<NotchNotification::SourceKey> &keys);
    void withdrawChats(const QSet<QString> &keys);
    bool hasNonTeamsChatCards() const;
    QStringList teamsCards() const;
    void crumbleMissedCard();
    void openDeskItem(const LockStackItem &item);
    // Moves the lock-screen stack to the missed list, oldest first.
    void flushLockStack();
    Q_INVOKABLE void toggleMissedList();
    void openMissedItem(const MissedList::Item &item);
    Q_INVOKABLE void clearMissed();
    // Lock layout, lock glyph and unlock; cardCenterY and extraHeight in panel points.
    void setLockLayout(bool on, std::optional<double> cardCenterY = std::nullopt,
                       std::optional<double> extraHeight = std::nullopt);
    void showLockGlyph();
    void endLocked();
    void showUnlock();
    void scheduleUnlockClick();
    Task lockGlyphReturn();
    Task missedPillAfterUnlock();
    // Live cards: shown, refreshed or absorbed into the pill of the live card on show.
    bool absorbIntoLiveTabs(const NotchNotification &card);
    void showMediaCard(NotchNotification card, bool requested);
    void showMeetingCard(NotchNotification card, bool fromHover);
    void showPomodoroCard(NotchNotification card);
    void dismissPomodoroCards();
    void showPomodoroCountdown();
    // Starts the cross-fade to `tab`; false when it is refused (gone, the same, too soon, busy).
    bool switchLiveTab(const LiveTab &tab);
    Q_INVOKABLE bool switchLiveTab(const QString &tabID);
    void finishLiveSwap(const LiveSwap &swap);

    // --- Pointer: hover highlight and droplets, pull, bounce, settle ---------------------------

    // The pointer poll's report: over the card, over the notch, and the pointer in panel points
    // (none on the release path).
    void setHover(bool overCard, bool overNotch, std::optional<QPointF> point);
    // The shown card takes the highlight and the droplets.
    bool hoverEffectsActive() const;
    void trackHoverPoint(double x, double y, bool absent);
    // Droplets at the card edge nearest to (x, y), one per reach.
    void spawnHoverDrops(const QList<double> &reaches, double x, double y, double time);
    // Stretches the idle notch while it is pulled `distance` points down.
    void pull(double distance);
    void endPull();
    // The shown tray card bounces as files land on it.
    void bounce();
    // Ends every spring motion where it was heading and stops the frames.
    void settleSprings();
    void markMediaIntroDone(const QUuid &id);
    void markAIIntroDone(const QUuid &id);

    // --- Card drag, discard and tap ------------------------------------------------------------

    // The card's drag gesture: the translation down (points) while it moves, then the predicted
    // end of the translation when it ends.
    Q_INVOKABLE void dragChanged(double dy);
    Q_INVOKABLE void dragEnded(double dy);
    void cancelDrag();
    // Arms the discard: its ring fills from `start` for 0.4 s, then the card is discarded.
    void armDiscard(double start);
    // The tap on the shown card: opens its source, the desk stack or the Pomodoro card by kind.
    Q_INVOKABLE void tapCard();
    // The join button: opens the card's meeting and ends the card.
    Q_INVOKABLE void joinFromCard();
    // The dismiss button of join events and status cards: ends the card, not missed.
    Q_INVOKABLE void dismissCard();
    // Drops the queued cards and missed entries of a standard card's application.
    void dropAppCards(const NotchNotification &card);
    // Waits until `deadline` (seconds since 2001); at once when it has passed.
    SleepAwaiter sleepUntil(double deadline);

    // --- Tray card and drop zone ---------------------------------------------------------------

    // The rectangle round the notch where a file drop counts as aimed at it.
    Q_INVOKABLE QRectF dropZone() const;
    // Inside the drop zone, or within 12 pt of the shown tray card.
    Q_INVOKABLE bool dropZoneContains(QPointF point) const;
    void openTray();
    void closeTray();
    void setTrayConfirming(bool confirming);

    // Platform services of the gestures, not owned. Unset: no tap is felt, links open on the
    // desktop. Taps play only while the user wants them ("hapticFeedback", true when absent).
    void setHaptics(HapticFeedback *haptics) { m_haptics = haptics; }
    void setWorkspace(Workspace *workspace) { m_workspace = workspace; }
    void playHaptic(HapticFeedback::Pattern pattern);

    // Neighbouring services the card flow asks (voice notes, meetings, Telegram, Pomodoro).
    CardServices services;

    // The text measurer card sizes use (the process-wide one unless replaced).
    void setTextMeasurer(TextMeasurer *measurer) { m_measurer = measurer; }
    TextMeasurer &textMeasurer() const;

    Scheduler &scheduler() const { return m_scheduler; }
    // The current time on the wall clock, seconds since 2001.
    double now() const { return m_scheduler.now().seconds(); }

    // --- Owner callbacks (installed by the controller at start) -------------------------------

    std::function<void(const NotchNotification &)> onActivate;
    std::function<void()> onWake;
    std::function<void(bool)> onTrayChange;
    std::function<std::optional<NotchNotification>(const LiveTab &)> makeLiveCard;
    std::function<void()> onReplyEnd;

    // --- Plain storage, never observed ----------------------------------------------------------

    bool trayRequested = false;                       // the file-tray card is wanted
    int lastMissedCount = 0;                          // missed count last seen by the model
    std::optional<QUuid> recordedID;                  // card already recorded as missed
    std::optional<QUuid> activatedID;                 // card acted on, withdrawn or answered: not missed
    double cardPace = 1.0;                            // time factor of the card animations
    bool cardCalm = false;                            // card springs use at least 0.85 damping
    NotchSprings springs;                             // animated geometry values, by name
    QList<NotchNotification> queue;                   // cards waiting to be shown
    double remaining = 0;                             // seconds the current card is still held
    Task stopTask;                                    // ends the frame animation once springs settle
    Task holdChangeWait;                              // a still hold waiting for a change
    double contentSince = 0;                          // time the current card's content appeared
    QRectF behindFrom;                                // frame the back card starts from
    double behindRadius = 0;                          // corner value of the back card
    Task behindClearTask;                             // drops the back card
    QHash<QString, NotchNotification> delayedPending; // placeholders held back per application
    double lastLiveSwitch = 0;                        // time of the last live-tab switch
    bool mediaByHover = false;                        // the shown live card was opened by hovering
    std::optional<QUuid> hoverAICardID;               // AI usage card opened by hovering
    std::optional<double> discardArmedAt;             // time the discard gesture was armed
    int discardGeneration = 0;                        // makes older discard tasks give up
    bool discardRingDone = false;                     // the discard ring has completed
    bool vanishRequested = false;                     // the shown card is to vanish at once
    double dragEndedAt = 0;                           // time the last card drag ended
    double awakeUntil = 0;                            // keep drawing frames at least until this time
    std::optional<QUuid> withdrawnID;                 // card withdrawn before it was shown
    std::optional<Crumble> crumble;                   // the crumbling missed-list card
    std::optional<QUuid> ringingCallID;               // call or call-style prompt now ringing
    bool isPulling = false;                           // the pull-down gesture stretches the notch
    std::optional<QPointF> dropLocation;              // pointer position of a file drag over the drop zone
    double lastPendingBounce = 0;                     // time of the last placeholder bounce
    double orbitStart = 0;                            // start time of the placeholder orbit
    double chainStart = 0;                            // start time of the droplet chain
    QList<double> chainDrops;                         // sizes of the droplets of the chain
    QList<HoverDrop> hoverDrops;                      // droplets spawned at the card edge while hovering
    double lastEdgeSpawn = 0;                         // time the last hover droplet was spawned
    QPointF lastEdgePoint;                            // where the last hover droplet was spawned

Q_SIGNALS:
    void phaseChanged();
    void currentChanged();
    void geometryChanged();
    void isHoveringCardChanged();
    void isHoveringNotchChanged();
    void isAnimatingChanged();
    void isOrbitingChanged();
    void displayDurationChanged();
    void isDropTargetedChanged();
    void trayConfirmingChanged();
    void behindChanged();
    void liveSwapChanged();
    void isDraggingCardChanged();
    void replyingIDChanged();
    void replyStateChanged();
    void replyModeChanged();
    void askExpandedChanged();
    void mediaIntroDoneIDChanged();
    void aiIntroDoneIDChanged();
    void lockLayoutChanged();
    void lockCardCenterYChanged();
    void lockExtraHeightChanged();
    void deskStackChanged();
    void deskExpandedChanged();
    void lockStackChanged();
    void lockStackExpandedChanged();
    void unlockClickTimeChanged();
    void isLockedChanged();
    void lockScreenMediaChanged();
    // A card was posted or the missed list changed: what watches cards of a kind looks again.
    void cardsArrived();

private:
    QVariant liveSwapVariant() const;
    QVariant replyingIDVariant() const;
    QVariant askExpandedVariant() const;
    QVariant mediaIntroDoneIDVariant() const;
    QVariant aiIntroDoneIDVariant() const;
    QVariant lockCardCenterYVariant() const;
    QVariantList deskStackVariant() const;
    QVariantList lockStackVariant() const;

    Task runStopTask(double end);
    Task runDiscardRing(double deadline, int generation);
    Task delayedPendingPost(QString key);
    Task runUnlockClick(double at, int generation);
    Task runLiveSwap(LiveSwap swap);
    void removeFromLockStack(const std::function<bool(const NotchNotification &)> &matches);
    void withdrawMatching(const std::function<bool(const NotchNotification &)> &matches);
    void disarmDiscard();
    void activate(const NotchNotification &card);
    // The closing rise shared by retract and vanish: the drop rises into the notch, which gulps
    // it at the crossing; ends `cardPace` × 0.6 s after the rise began.
    Task riseAndGulp(QSizeF rest);
    // The lifecycle run of one card, started by startNext().
    Task runCard(NotchNotification card);
    // What one pass of the hold loop decided.
    enum class HoldPass { keep, end };
    HoldPass holdPass(bool &voiceWasActive);
    void keepWaitingAnimation();
    // No pass or countdown step can change anything until the model itself changes: the missed
    // pill standing with nothing queued.
    bool holdIsStill() const;
    // Waits until holdMayChange(), then to the tick after it on the hold's 0.05 s grid from now.
    Task holdUntilChange();
    Task waitForHoldChange();
    void backToIdle();
    void applyPace(const NotchNotification &card);
    Task clearBehindAfter(double seconds);
    double cardGap(const NotchNotification *card) const;
    void appendDroplets(NotchRenderState &state, double t, const QRectF &blob, double unsqueezedWidth, double squeeze,
                        double mx, double my, double orbit) const;
    void appendCrumble(DropletArray &drops, double t) const;

    Scheduler &m_scheduler;
    NotchHUD *const m_hud;   // a child: created before the first rest snap
    TextMeasurer *m_measurer = nullptr;
    HapticFeedback *m_haptics = nullptr;
    Workspace *m_workspace = nullptr;
    std::unique_ptr<MissedList> m_missed;

    Phase m_phase = Phase::idle;
    std::optional<NotchNotification> m_current;
    NotchGeometry m_geometry;
    bool m_isHoveringCard = false;
    bool m_isHoveringNotch = false;
    bool m_isAnimating = false;
    bool m_isOrbiting = false;
    double m_displayDuration = 5.0;
    bool m_isDropTargeted = false;
    bool m_trayConfirming = false;
    std::optional<NotchNotification> m_behind;
    std::optional<LiveSwap> m_liveSwap;
    bool m_isDraggingCard = false;
    std::optional<QUuid> m_replyingID;
    ReplyState m_replyState = ReplyState::editing();
    ReplyMode m_replyMode = ReplyMode::text;
    std::optional<AskExpansion> m_askExpanded;
    std::optional<QUuid> m_mediaIntroDoneID;
    std::optional<QUuid> m_aiIntroDoneID;
    bool m_lockLayout = false;
    std::optional<double> m_lockCardCenterY;
    double m_lockExtraHeight = 0;
    QList<LockStackItem> m_deskStack;
    bool m_deskExpanded = false;
    QList<LockStackItem> m_lockStack;
    bool m_lockStackExpanded = false;
    double m_unlockClickTime = 0;
    bool m_isLocked = false;
    bool m_lockScreenMedia = false;
};
