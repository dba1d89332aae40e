#include "Controller/NotchController.h"

#include "Media/SpotifyController.h"
#include "Notch/Core/CardFactories.h"
#include "Notch/Views/CardTextMasking.h"
#include "Platform/LockScreenSpace.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcControllerLock, "quillanthor.controller.lock", QtWarningMsg)

namespace {

constexpr double lockGlyphDelay = 0.6;
constexpr double lockMediaTick = 1.0;
constexpr double lockMediaMemory = 60.0;
constexpr double lockWindowLinger = 3.2;
constexpr double unlockAfterGlyph = 0.15;
constexpr double unlockWithoutGlyph = 0.35;
constexpr double heldAfterUnlock = 1.1;

} // namespace

double NotchController::lockScreenHeight() const
{
    if (m_screen)
        return m_screen->frame.height();
    return m_model->geometry().panelSize.height();
}

void NotchController::screenDidLock()
{
    if (m_isScreenLocked)
        return;
    m_isScreenLocked = true;
    CardTextMasking::shared().setLockTextHidden(m_hideTextWhenLocked);
    if (m_model->isReplying())
        m_model->endReply(false);

    if (m_panels && m_panels->hasMainPanel()) {
        const double panelHeight = m_model->geometry().panelSize.height();
        m_lock.cardCenterY = NotchLockState::cardCentreShare * lockScreenHeight();
        m_lock.extra = std::max(0.0, m_lock.cardCenterY + NotchLockState::cardReach - panelHeight);
        m_model->setLockExtraHeight(m_lock.extra);
        if (!m_panels->hasLockWindow()) {
            LockScreenSpace &space = LockScreenSpace::shared();
            if (space.isAvailable())
                m_panels->makeLockWindow(m_lock.extra, space);
        }
        if (m_panels->hasLockWindow())
            m_panels->orderPanelsOut();
    }
    if (!m_panels || !m_panels->hasLockWindow()) {
        qCDebug(lcControllerLock) << "locked without a lock-screen window: card texts hidden only";
        return;
    }

    m_model->setLockLayout(true, m_lock.cardCenterY);
    m_lock.lastPlayingAt = m_sources.spotify->isPlaying() ? m_scheduler.now().seconds() : 0;
    lockGlyphAfterLock();
    if (m_lock.timer)
        m_scheduler.cancel(m_lock.timer);
    m_lock.timer = m_scheduler.every(lockMediaTick, this, [this] { refreshLockMedia(); });
}

Task NotchController::lockGlyphAfterLock()
{
    QPointer<NotchController> self(this);
    co_await sleepFor(lockGlyphDelay, this, m_scheduler);
    if (!self || !self->m_isScreenLocked)
        co_return;
    if (self->m_unlockAnimationEnabled)
        self->m_model->showLockGlyph();
    self->refreshLockMedia();
}

void NotchController::refreshLockMedia()
{
    if (!m_isScreenLocked || !m_panels || !m_panels->hasLockWindow())
        return;
    const double now = m_scheduler.now().seconds();
    const SpotifyController &player = *m_sources.spotify;
    const std::optional<SpotifyController::Track> track = player.track();
    const bool counts =
        track && (track->source != SpotifyController::spotifyBundleIdentifier || player.isSpotifyRunning());
    if (!counts) {
        m_model->setLockScreenMedia(false);
        return;
    }
    if (player.isPlaying())
        m_lock.lastPlayingAt = now;
    const bool show = now - m_lock.lastPlayingAt < lockMediaMemory;
    m_model->setLockScreenMedia(show);
    if (show && m_model->phase() == NotchModel::Phase::idle)
        m_model->showMediaCard(CardFactories::media(false), true);
}

void NotchController::screenDidUnlock()
{
    m_isScreenLocked = false;
    CardTextMasking::shared().setLockTextHidden(false);
    QList<NotchNotification> held = std::exchange(m_intake.heldWhileLocked, {});
    if (m_lock.timer) {
        m_scheduler.cancel(m_lock.timer);
        m_lock.timer = 0;
    }
    m_model->setLockScreenMedia(false);
    m_model->setLockLayout(false);
    const bool glyphShown = m_model->isLocked();

    if (m_panels && m_panels->hasLockWindow()) {
        m_panels->lockWindowIgnoresMouse();
        closeLockWindowLater();
    } else if (m_panels) {
        m_panels->orderPanelsFront();
    }
    if (!m_unlockAnimationEnabled)
        m_model->endLocked();
    postHeldAfterUnlock(glyphShown, std::move(held));
}

Task NotchController::closeLockWindowLater()
{
    QPointer<NotchController> self(this);
    co_await sleepFor(lockWindowLinger, this, m_scheduler);
    if (!self || self->m_isScreenLocked)
        co_return;
    self->m_model->setLockExtraHeight(0);
    if (self->m_panels) {
        self->m_panels->orderPanelsFront();
        self->m_panels->closeLockWindow();
    }
}

Task NotchController::postHeldAfterUnlock(bool glyphShown, QList<NotchNotification> held)
{
    QPointer<NotchController> self(this);
    if (m_unlockAnimationEnabled) {
        co_await sleepFor(glyphShown ? unlockAfterGlyph : unlockWithoutGlyph, this, m_scheduler);
        if (!self)
            co_return;
        self->m_model->showUnlock();
        if (held.isEmpty())
            co_return;
        co_await sleepFor(heldAfterUnlock, this, m_scheduler);
    } else {
        if (held.isEmpty())
            co_return;
        co_await sleepFor(0, this, m_scheduler);
    }
    if (!self)
        co_return;
    for (NotchNotification &card : held)
        self->m_model->post(std::move(card));
}
