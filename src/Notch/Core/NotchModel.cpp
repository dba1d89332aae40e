/*
 * Holds the notch model's observed state, its QML-facing getters and its diagnostic text. The
 * constructor sets every spring at rest and snaps to the rest layout. It takes a missed list, or
 * an in-memory one when given none, and hooks the list's change callback through a guarded
 * pointer, so changes reach missedDidChange() only while the model lives. Most setters return
 * early on an equal value, so each signal means a real change. Setters that affect the hold call
 * holdMayChange() before storing. Optional fields reach QML as QVariants.
 */
#include "Notch/Core/NotchModel.h"

#include "Notch/Core/TextMeasurer.h"

#include <QLoggingCategory>
#include <QMetaEnum>
#include <QPointer>
#include <algorithm>
#include <cstdio>

namespace {

// Returns the enumerator's name as Latin-1; an unregistered value gives an empty string.
template <typename Enum> QString caseName(Enum value)
{
    return QString::fromLatin1(QMetaEnum::fromType<Enum>().valueToKey(int(value)));
}

// C's "%.1f": halves that are exact in binary round to even (4.25 gives 4.2), as the
// diagnostics have always read; Qt's own formatting would round them up.
QString oneDecimal(double value)
{
    // Output longer than 63 characters, as from huge values, is cut off by snprintf.
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", value);
    return QString::fromLatin1(text);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// An empty optional becomes an invalid QVariant, which QML reads as undefined.
template <typename T> QVariant optionalVariant(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

NotchModel::NotchModel(const NotchGeometry &geometry, std::unique_ptr<MissedList> missed, Scheduler &scheduler,
                       QObject *parent)
    : QObject(parent),
      m_scheduler(scheduler),
      m_hud(new NotchHUD(*this)),
      m_missed(missed ? std::move(missed) : std::make_unique<InMemoryMissedList>()),
      m_geometry(geometry)
{
    const double created = now();
    // Every spring must exist at rest before snapToRest() sets their targets.
    springs.fill(Spring::atRest(0, created));
    snapToRest();
    // The count is read before the callback is installed, so this first reading raises no change.
    lastMissedCount = m_missed->shownCount();
    // The guarded pointer turns a call after the model's destruction into a no-op.
    QPointer<NotchModel> weak(this);
    m_missed->onChange = [weak] {
        if (weak)
            weak->missedDidChange();
    };
    // Missed entries that exist before the model is built get their pill at once.
    if (lastMissedCount > 0)
        showMissedPill();
}

NotchModel::~NotchModel()
{
    // The list outlives nothing of ours, but make sure a late change can't call back.
    m_missed->onChange = nullptr;
}

TextMeasurer &NotchModel::textMeasurer() const
{
    // An injected measurer takes precedence over the shared one.
    return m_measurer ? *m_measurer : TextMeasurer::shared();
}

// --- Observed fields ----------------------------------------------------------------------------

#define NOTCH_ASSIGN(field, value, signal)                                                                             \
    do {                                                                                                               \
        if (field == value)                                                                                            \
            return;                                                                                                    \
        field = value;                                                                                                 \
        Q_EMIT signal();                                                                                               \
    } while (false)

// The card's phases, for a reader of the log (and the launch tests, which wait on them): the
// application's name only, never a card's text.
Q_LOGGING_CATEGORY(lcNotchPhase, "quillanthor.notch.phase", QtWarningMsg)

void NotchModel::setPhase(Phase phase)
{
    // The debug line logs only the phase and the application's name.
    if (m_phase == phase)
        return;
    m_phase = phase;
    qCDebug(lcNotchPhase).noquote() << "phase" << QMetaEnum::fromType<Phase>().valueToKey(int(phase))
                                    << (m_current ? m_current->appName : QString());
    Q_EMIT phaseChanged();
}

void NotchModel::setCurrent(std::optional<NotchNotification> card)
{
    // holdMayChange() runs before the card is replaced. The signal is emitted on every call, even
    // when the card is the same.
    holdMayChange();
    m_current = std::move(card);
    Q_EMIT currentChanged();
}

void NotchModel::setGeometry(const NotchGeometry &geometry)
{
    // Any change of any geometry field re-snaps the springs, after the signal.
    if (geometry == m_geometry)
        return;
    m_geometry = geometry;
    Q_EMIT geometryChanged();
    snapToRest();
}

void NotchModel::setIsHoveringCard(bool hovering)
{
    NOTCH_ASSIGN(m_isHoveringCard, hovering, isHoveringCardChanged);
}

void NotchModel::setIsHoveringNotch(bool hovering)
{
    NOTCH_ASSIGN(m_isHoveringNotch, hovering, isHoveringNotchChanged);
}

void NotchModel::setIsAnimating(bool animating)
{
    NOTCH_ASSIGN(m_isAnimating, animating, isAnimatingChanged);
}

void NotchModel::setIsOrbiting(bool orbiting)
{
    NOTCH_ASSIGN(m_isOrbiting, orbiting, isOrbitingChanged);
}

void NotchModel::setDisplayDuration(double seconds)
{
    NOTCH_ASSIGN(m_displayDuration, seconds, displayDurationChanged);
}

void NotchModel::storeTrayConfirming(bool confirming)
{
    NOTCH_ASSIGN(m_trayConfirming, confirming, trayConfirmingChanged);
}

void NotchModel::setBehind(std::optional<NotchNotification> card)
{
    // Emits on every call, with no equality check; the same holds for the other optional and list
    // setters.
    m_behind = std::move(card);
    Q_EMIT behindChanged();
}

void NotchModel::setLiveSwap(std::optional<LiveSwap> swap)
{
    m_liveSwap = std::move(swap);
    Q_EMIT liveSwapChanged();
}

void NotchModel::setIsDraggingCard(bool dragging)
{
    NOTCH_ASSIGN(m_isDraggingCard, dragging, isDraggingCardChanged);
}

void NotchModel::setReplyingID(std::optional<QUuid> id)
{
    NOTCH_ASSIGN(m_replyingID, id, replyingIDChanged);
}

void NotchModel::storeReplyState(const ReplyState &state)
{
    NOTCH_ASSIGN(m_replyState, state, replyStateChanged);
}

void NotchModel::setReplyMode(ReplyMode mode)
{
    NOTCH_ASSIGN(m_replyMode, mode, replyModeChanged);
}

void NotchModel::storeAskExpanded(std::optional<AskExpansion> expansion)
{
    m_askExpanded = std::move(expansion);
    Q_EMIT askExpandedChanged();
}

void NotchModel::setMediaIntroDoneID(std::optional<QUuid> id)
{
    NOTCH_ASSIGN(m_mediaIntroDoneID, id, mediaIntroDoneIDChanged);
}

void NotchModel::setAiIntroDoneID(std::optional<QUuid> id)
{
    NOTCH_ASSIGN(m_aiIntroDoneID, id, aiIntroDoneIDChanged);
}

void NotchModel::storeLockLayout(bool on)
{
    NOTCH_ASSIGN(m_lockLayout, on, lockLayoutChanged);
}

void NotchModel::setLockCardCenterY(std::optional<double> y)
{
    NOTCH_ASSIGN(m_lockCardCenterY, y, lockCardCenterYChanged);
}

void NotchModel::setLockExtraHeight(double height)
{
    NOTCH_ASSIGN(m_lockExtraHeight, height, lockExtraHeightChanged);
}

void NotchModel::setDeskStack(QList<LockStackItem> items)
{
    m_deskStack = std::move(items);
    Q_EMIT deskStackChanged();
}

void NotchModel::setDeskExpanded(bool expanded)
{
    // holdMayChange() runs before the early return, so it is called even when the value does not
    // change.
    holdMayChange();
    NOTCH_ASSIGN(m_deskExpanded, expanded, deskExpandedChanged);
}

void NotchModel::setLockStack(QList<LockStackItem> items)
{
    m_lockStack = std::move(items);
    Q_EMIT lockStackChanged();
}

void NotchModel::setLockStackExpanded(bool expanded)
{
    NOTCH_ASSIGN(m_lockStackExpanded, expanded, lockStackExpandedChanged);
}

void NotchModel::setUnlockClickTime(double time)
{
    NOTCH_ASSIGN(m_unlockClickTime, time, unlockClickTimeChanged);
}

void NotchModel::setIsLocked(bool locked)
{
    holdMayChange();
    NOTCH_ASSIGN(m_isLocked, locked, isLockedChanged);
}

void NotchModel::setLockScreenMedia(bool shown)
{
    NOTCH_ASSIGN(m_lockScreenMedia, shown, lockScreenMediaChanged);
}

#undef NOTCH_ASSIGN

NotchNotification NotchModel::currentCard() const
{
    // When no card is current, QML receives a default-constructed card instead of nothing.
    static const NotchNotification none;
    return m_current.value_or(none);
}

NotchNotification NotchModel::behindCard() const
{
    static const NotchNotification none;
    return m_behind.value_or(none);
}

QVariant NotchModel::liveSwapVariant() const
{
    return optionalVariant(m_liveSwap);
}

QVariant NotchModel::replyingIDVariant() const
{
    return optionalVariant(m_replyingID);
}

QVariant NotchModel::askExpandedVariant() const
{
    return optionalVariant(m_askExpanded);
}

QVariant NotchModel::mediaIntroDoneIDVariant() const
{
    return optionalVariant(m_mediaIntroDoneID);
}

QVariant NotchModel::aiIntroDoneIDVariant() const
{
    return optionalVariant(m_aiIntroDoneID);
}

QVariant NotchModel::lockCardCenterYVariant() const
{
    return optionalVariant(m_lockCardCenterY);
}

QVariantList NotchModel::deskStackVariant() const
{
    QVariantList items;
    // Each item is wrapped on its own, so QML receives a plain list.
    for (const LockStackItem &item : m_deskStack)
        items.append(QVariant::fromValue(item));
    return items;
}

QVariantList NotchModel::lockStackVariant() const
{
    QVariantList items;
    for (const LockStackItem &item : m_lockStack)
        items.append(QVariant::fromValue(item));
    return items;
}

// --- State queries and diagnostics ---------------------------------------------------------------

QSizeF NotchModel::restNotchSize() const
{
    const QSizeF notch = m_geometry.notchSize;
    // A hardware notch rests 2 narrower and 1 shorter, so 200 by 32 becomes 198 by 31. A drawn
    // notch with a shown missed count, or one kept at rest, shows at 90% height (32 becomes 28.8).
    // Otherwise it shrinks to 60% width at -6 height.
    if (m_geometry.hasHardwareNotch)
        return {notch.width() - 2, notch.height() - 1};
    if (m_missed->shownCount() > 0 || fakeNotchAtRest())
        return {notch.width(), notch.height() * 0.9};
    // Hidden above the screen edge.
    return {notch.width() * 0.6, -6};
}

bool NotchModel::isReplying() const
{
    // True only when the replying id matches the current card's id.
    return m_replyingID && m_current && m_current->id() == *m_replyingID;
}

bool NotchModel::canDragCard() const
{
    using Kind = NotchNotification::Kind;
    // Dragging needs a shown, non-placeholder card that is not being replied to, and one of the
    // six kinds listed below.
    if (m_phase != Phase::shown || !m_current || isReplying() || m_current->pendingKey)
        return false;
    switch (m_current->kind) {
    case Kind::standard:
    case Kind::device:
    case Kind::battery:
    case Kind::phone:
    case Kind::aiUsage:
    case Kind::connection:
        return true;
    default:
        return false;
    }
}

void NotchModel::toggleLockStack()
{
    // The stack toggles only in the lock layout with at least two items.
    if (m_lockLayout && m_lockStack.size() >= 2)
        setLockStackExpanded(!m_lockStackExpanded);
}

QString NotchModel::stateSummary() const
{
    QString card = QStringLiteral("nessuna");
    // A placeholder card shows its application and pending count. The queue lists each entry in
    // order, with the same prefix for placeholders.
    if (m_current) {
        card = m_current->pendingKey
            ? QStringLiteral("in arrivo %1 ×%2").arg(m_current->appName).arg(m_current->pendingCount)
            : m_current->appName;
    }
    QString waiting = QStringLiteral("vuota");
    if (!queue.isEmpty()) {
        QStringList entries;
        for (const NotchNotification &queued : queue)
            entries.append(queued.pendingKey ? QStringLiteral("in arrivo ") + queued.appName : queued.appName);
        waiting = entries.join(QStringLiteral(", "));
    }
    return QStringLiteral("fase ") + caseName(m_phase) + QStringLiteral(", card: ") + card + QStringLiteral(", fila: ")
        + waiting + QStringLiteral(", rimanente ") + oneDecimal(remaining) + QStringLiteral(" s");
}

QString NotchModel::debugDescription() const
{
    double settled = 0;
    // Finds the latest settle time of any spring, compares it with the awake deadline, and clamps
    // the rest countdown at 0.
    for (const Spring &spring : springs)
        settled = std::max(settled, spring.settleTime);
    const double restIn = std::max(0.0, std::max(settled, awakeUntil) - now());
    const QString kind = m_current ? caseName(m_current->kind) : QStringLiteral("-");
    return QStringLiteral("Notch: ") + stateSummary() + QStringLiteral("\n  tipo card ") + kind
        + QStringLiteral(" · molle in moto ") + boolText(m_isAnimating) + QStringLiteral(" (ferme tra ")
        + oneDecimal(restIn) + QStringLiteral(" s)") + QStringLiteral(" · orbita ") + boolText(m_isOrbiting)
        + QStringLiteral(" · HUD ") + caseName(m_hud->phase()) + QStringLiteral(" · scambio live ")
        + boolText(m_liveSwap.has_value()) + QStringLiteral(" · hover card ") + boolText(m_isHoveringCard)
        + QStringLiteral(" notch ") + boolText(m_isHoveringNotch) + QStringLiteral(" · bloccato ")
        + boolText(m_isLocked) + QStringLiteral(" · perse ") + QString::number(m_missed->shownCount())
        + QStringLiteral(" · dietro ") + boolText(m_behind.has_value());
}
