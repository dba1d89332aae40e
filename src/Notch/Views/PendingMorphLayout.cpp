/*
 * Derives every placeholder-to-card morph value from a few inputs. refresh copies the placeholder
 * flag and the counts from the card, and followShape turns the render's retracting flag and blob
 * width into progress. All outputs are closed-form in these fields, and each setter emits the
 * shared inputsChanged only on a real change. The embedded text layout follows the same card and
 * render through forwarded signals.
 */
#include "Notch/Views/PendingMorphLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

PendingMorphLayout::PendingMorphLayout(QObject *parent) : CardLayout(parent), m_text(new NotificationCardLayout(this))
{
    // m_text is the context object, so these forwards disconnect if it is destroyed.
    connect(this, &CardLayout::cardChanged, m_text, [this] { m_text->setCard(card()); });
    connect(this, &CardLayout::renderChanged, m_text, [this] { m_text->setRender(render()); });
}

double PendingMorphLayout::smooth(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    // Smoothstep: smooth(0.25) = 0.15625 and smooth(0.5) = 0.5, with zero slope at both ends.
    return x * x * (3 - 2 * x);
}

double PendingMorphLayout::progressFor(bool placeholder, bool retracting, double blobWidth)
{
    if (placeholder)
        return 0;
    if (retracting)
        return 1;
    if (!std::isfinite(blobWidth))
        return 0;
    // Width 54 gives 0, 380 gives 1 and 217 gives 0.5; widths outside that range clamp.
    return std::clamp((blobWidth - 54) / 326, 0.0, 1.0);
}

double PendingMorphLayout::spinnerArcEnd(double t)
{
    // The arc end swings 0.22 ± 0.12.
    return 0.22 + 0.12 * std::sin(2 * std::numbers::pi * t / 1.8);
}

double PendingMorphLayout::spinnerRotation(double t)
{
    const double turns = t / 0.9;
    // At t = 0.45 the spinner has made half a turn, giving 180 − 90 = 90°. floor keeps the
    // fraction in 0 … 1 even for negative t.
    return (turns - std::floor(turns)) * 360 - 90;
}

void PendingMorphLayout::refresh()
{
    const NotchNotification &n = card();
    // The three inputs are compared together so one card change emits once; a placeholder is any
    // card with a pending key.
    if (n.pendingKey.has_value() != m_placeholder || n.pendingCount != m_pendingCount || n.stackCount != m_stackCount) {
        m_placeholder = n.pendingKey.has_value();
        m_pendingCount = n.pendingCount;
        m_stackCount = n.stackCount;
        Q_EMIT inputsChanged();
    }
    // Progress is recomputed on every refresh because it depends on the placeholder flag just
    // read.
    followShape();
}

void PendingMorphLayout::followShape()
{
    // Without a render, progress keeps its last value.
    if (const CardRender *r = render())
        setProgress(progressFor(m_placeholder, r->retracting(), r->blobWidth()));
}

void PendingMorphLayout::setProgress(double progress)
{
    // NaN or infinity becomes 0, the placeholder end.
    progress = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    if (progress == m_progress)
        return;
    m_progress = progress;
    Q_EMIT inputsChanged();
}

void PendingMorphLayout::setPlaceholder(bool placeholder)
{
    if (placeholder == m_placeholder)
        return;
    m_placeholder = placeholder;
    Q_EMIT inputsChanged();
}

void PendingMorphLayout::setPendingCount(int count)
{
    if (count == m_pendingCount)
        return;
    m_pendingCount = count;
    Q_EMIT inputsChanged();
}

void PendingMorphLayout::setStackCount(int count)
{
    if (count == m_stackCount)
        return;
    m_stackCount = count;
    Q_EMIT inputsChanged();
}

double PendingMorphLayout::spinnerOpacity() const
{
    // At progress 0.15 the opacity is 1 − smooth(0.5) = 0.5, and it is 0 from 0.3 on.
    return 1 - smooth(m_progress / 0.3);
}

double PendingMorphLayout::textOpacity() const
{
    // At progress 0.6 the opacity is smooth(0.5) = 0.5.
    return smooth(2 * (m_progress - 0.35));
}
