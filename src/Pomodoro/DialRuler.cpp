#include "Pomodoro/DialRuler.h"

#include "Pomodoro/PomodoroDialRules.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QLinearGradient>
#include <algorithm>

namespace {

constexpr int dialRulerReferencePixels = 40;

} // namespace

DialRuler::DialRuler(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void DialRuler::change(double &field, double v)
{
    if (field == v)
        return;
    field = v;
    Q_EMIT inputsChanged();
    update();
}

double DialRuler::value() const
{
    if (m_snapAt <= 0)
        return m_draft;
    return PomodoroDialRules::snapValue(m_snapFrom, m_draft, m_time - m_snapAt);
}

void DialRuler::paint(QPainter *painter)
{
    draw(*painter, value(), width(), height());
    // The ruler fades out over the outer 12 % of each side.
    QLinearGradient fade(0, 0, width(), 0);
    fade.setColorAt(0, Qt::transparent);
    fade.setColorAt(0.12, Qt::black);
    fade.setColorAt(0.88, Qt::black);
    fade.setColorAt(1, Qt::transparent);
    painter->setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter->fillRect(QRectF(0, 0, width(), height()), fade);
}

void DialRuler::draw(QPainter &painter, double value, double w, double h)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QFont font;
    font.setBold(true);
    font.setPixelSize(dialRulerReferencePixels);
    font.setStyleHint(QFont::Monospace);
    for (const PomodoroDialRules::Tick &tick : PomodoroDialRules::ticks(value, w, h)) {
        QColor white(Qt::white);
        white.setAlphaF(float(std::clamp(tick.opacity, 0.0, 1.0)));
        painter.setBrush(white);
        painter.drawRoundedRect(QRectF(tick.x - tick.width / 2, tick.y, tick.width, tick.height), tick.width / 2,
                                tick.width / 2);
        if (!tick.labelled)
            continue;
        // Labels come in quarter points: drawn at a reference size and scaled to theirs.
        painter.save();
        painter.setFont(font);
        painter.setOpacity(std::clamp(tick.labelOpacity, 0.0, 1.0));
        painter.setPen(Qt::white);
        painter.translate(tick.x, tick.labelCentreY);
        painter.scale(tick.labelSize / dialRulerReferencePixels, tick.labelSize / dialRulerReferencePixels);
        const QFontMetricsF metrics(font);
        const double boxWidth = metrics.horizontalAdvance(QStringLiteral("000")) * 2;
        painter.drawText(QRectF(-boxWidth / 2, -metrics.height() / 2, boxWidth, metrics.height()), Qt::AlignCenter,
                         QString::number(tick.minute));
        painter.restore();
    }
}
