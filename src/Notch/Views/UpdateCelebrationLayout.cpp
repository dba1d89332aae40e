#include "Notch/Views/UpdateCelebrationLayout.h"

#include "Notch/Views/UpdateScene.h"
#include "Platform/HapticFeedback.h"
#include "Platform/MotionPreference.h"
#include "Support/Defaults.h"

#include <QCoreApplication>

namespace {
HapticFeedback *updateCelebrationHaptics = nullptr;

HapticFeedback &updateCelebrationTap()
{
    static NoHapticFeedback silent;
    return updateCelebrationHaptics ? *updateCelebrationHaptics : silent;
}
} // namespace

UpdateCelebrationLayout::UpdateCelebrationLayout(QObject *parent) : CardLayout(parent)
{
}

UpdateCelebrationLayout::~UpdateCelebrationLayout()
{
    if (m_revealTimer)
        Scheduler::shared().cancel(m_revealTimer);
}

QString UpdateCelebrationLayout::title() const
{
    return QCoreApplication::translate("UpdateCelebrationCard", "Goditi il nuovo aggiornamento");
}

QString UpdateCelebrationLayout::footnote() const
{
    return QCoreApplication::translate("UpdateCelebrationCard", "(Maledetti bug)");
}

double UpdateCelebrationLayout::sceneTime(double time) const
{
    return m_reduced ? UpdateScene::finalTime : std::max(0.0, time - m_start);
}

void UpdateCelebrationLayout::setHaptics(HapticFeedback *haptics)
{
    updateCelebrationHaptics = haptics;
}

void UpdateCelebrationLayout::refresh()
{
    const NotchNotification &n = card();
    if (n.id() == m_cardId)
        return;
    m_cardId = n.id();
    m_start = n.date.seconds();
    m_reduced = MotionPreference::reduced();
    if (m_revealTimer) {
        Scheduler::shared().cancel(m_revealTimer);
        m_revealTimer = 0;
    }
    Q_EMIT changed();
    const double remaining = m_start + revealDelay - Scheduler::shared().now().seconds();
    if (m_reduced || remaining <= 0) {
        // A card drawn again after its reveal (a rebuilt view) shows the texts without a second tap.
        reveal(false);
        return;
    }
    if (m_textShown) {
        m_textShown = false;
        Q_EMIT textShownChanged();
    }
    m_revealTimer = Scheduler::shared().after(remaining, this, [this] {
        m_revealTimer = 0;
        reveal(true);
    });
}

void UpdateCelebrationLayout::reveal(bool tap)
{
    if (!m_textShown) {
        m_textShown = true;
        Q_EMIT textShownChanged();
    }
    if (tap && Defaults::shared().boolSwitch(QStringLiteral("hapticFeedback"), true))
        updateCelebrationTap().perform(HapticFeedback::Pattern::alignment);
}
