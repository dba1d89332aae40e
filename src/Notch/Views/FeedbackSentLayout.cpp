#include "Notch/Views/FeedbackSentLayout.h"

#include "Notch/Views/FeedbackScene.h"
#include "Platform/HapticFeedback.h"
#include "Platform/MotionPreference.h"
#include "Support/Defaults.h"

#include <QCoreApplication>

namespace {
HapticFeedback *feedbackSentHaptics = nullptr;

HapticFeedback &feedbackSentTap()
{
    static NoHapticFeedback silent;
    return feedbackSentHaptics ? *feedbackSentHaptics : silent;
}
} // namespace

FeedbackSentLayout::FeedbackSentLayout(QObject *parent) : CardLayout(parent)
{
}

FeedbackSentLayout::~FeedbackSentLayout()
{
    if (m_revealTimer)
        Scheduler::shared().cancel(m_revealTimer);
}

NotchNotification FeedbackSentLayout::makeCard(FeedbackKind kind)
{
    // The card draws its own thank-you line from the kind; the body stays empty.
    NotchNotification n(QStringLiteral("Quillanthor"), QCoreApplication::translate("FeedbackSentCard", "Messaggio inviato"),
                        QString(), NotchNotification::Icon::symbol(QStringLiteral("paperplane.fill"), Qt::white));
    n.kind = NotchNotification::Kind::message;
    n.feedbackSent = kind;
    return n;
}

QString FeedbackSentLayout::thankYou(FeedbackKind kind)
{
    switch (kind) {
    case FeedbackKind::bug:
        return QCoreApplication::translate("FeedbackSentCard", "(Ora li sistemiamo noi)");
    case FeedbackKind::idea:
        return QCoreApplication::translate("FeedbackSentCard", "Grazie per l'idea!");
    case FeedbackKind::praise:
        return QCoreApplication::translate("FeedbackSentCard", "Grazie, ci fa molto piacere!");
    case FeedbackKind::other:
        break;
    }
    return QCoreApplication::translate("FeedbackSentCard", "Grazie, ti leggiamo presto.");
}

QString FeedbackSentLayout::title() const
{
    return QCoreApplication::translate("FeedbackSentCard", "Messaggio inviato");
}

double FeedbackSentLayout::sceneTime(double time) const
{
    return m_reduced ? FeedbackScene::finalTime : std::max(0.0, time - m_start);
}

void FeedbackSentLayout::setHaptics(HapticFeedback *haptics)
{
    feedbackSentHaptics = haptics;
}

void FeedbackSentLayout::refresh()
{
    const NotchNotification &n = card();
    if (n.id() == m_cardId)
        return;
    m_cardId = n.id();
    m_kind = n.feedbackSent.value_or(FeedbackKind::other);
    m_start = n.date.seconds();
    m_reduced = MotionPreference::reduced();
    if (m_revealTimer) {
        Scheduler::shared().cancel(m_revealTimer);
        m_revealTimer = 0;
    }
    Q_EMIT changed();
    const double remaining = m_start + revealDelay(m_kind) - Scheduler::shared().now().seconds();
    if (m_reduced || remaining <= 0) {
        // Reduced motion shows the texts from the start; a card drawn again after its reveal
        // (a rebuilt view) shows them too, without a second tap.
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

void FeedbackSentLayout::reveal(bool tap)
{
    if (!m_textShown) {
        m_textShown = true;
        Q_EMIT textShownChanged();
    }
    if (tap && Defaults::shared().boolSwitch(QStringLiteral("hapticFeedback"), true))
        feedbackSentTap().perform(HapticFeedback::Pattern::alignment);
}
