/*
 * Computes per-frame looks for two card animations. behind shrinks the leaving card into a 90 %
 * copy under the front card. swapCard gives the outgoing and incoming halves of a live-tab
 * cross-fade as mirrored curves over one progress, using frames and sizes from NotchModel. The tab
 * helpers map pill positions and AI-tool tab IDs to slots, symbols, tints and tool numbers.
 */
#include "Notch/Views/LiveCardMotion.h"

#include "Notch/Views/AIUsageLook.h"
#include "Notch/Core/LiveTab.h"
#include "Notch/Core/NotchModel.h"

#include <QVariant>
#include <algorithm>
#include <cmath>

namespace {

// The width both contents are scaled towards while they pass each other.
constexpr double passWidth = 319.2;

} // namespace

LiveCardMotion::LiveCardMotion(QObject *parent) : QObject(parent)
{
}

LiveCardMotion *LiveCardMotion::create(QQmlEngine *, QJSEngine *)
{
    // QML creates the singleton through this factory; the engine arguments are not used.
    return new LiveCardMotion;
}

QRectF LiveCardMotion::lerpRect(const QRectF &a, const QRectF &b, double t)
{
    return {a.x() + t * (b.x() - a.x()), a.y() + t * (b.y() - a.y()), a.width() + t * (b.width() - a.width()),
            a.height() + t * (b.height() - a.height())};
}

double LiveCardMotion::smoothstep(double x)
{
    const double u = std::clamp(x, 0.0, 1.0);
    return u * u * (3 - 2 * u);
}

BehindCardLook LiveCardMotion::behind(const QRectF &front, const QRectF &from, double radius, double progress,
                                      double drop, double peek, double contentWidth)
{
    const double p = progress;
    // A `from` rectangle 1 pt wide or less counts as absent, so the card grows out of the front
    // card's frame.
    const QRectF source = from.width() <= 1 ? front : from;
    const double w = 0.9 * source.width();
    const double h = 0.9 * source.height();
    const double bottom = std::max(source.bottom(), front.bottom()) + peek;
    const QRectF target(front.center().x() - w / 2, bottom - h, w, h);
    QRectF current = lerpRect(source, target, p);
    // The drop moves the frame after the interpolation, so it applies at every progress, including
    // 0.
    current.moveTop(current.top() + drop);
    current.setWidth(std::max(1.0, current.width()));
    current.setHeight(std::max(1.0, current.height()));

    const double c = std::clamp(p, 0.0, 1.0);
    // The shape fade completes by progress 0.35: smoothstep of c / 0.35.
    const double u = std::min(1.0, c / 0.35);
    BehindCardLook look;
    look.frame = current;
    look.shapeFade = u * u * (3 - 2 * u);
    // Content is gone by progress ≈ 0.87 (1 / 1.15).
    look.contentOpacity = std::max(0.0, 1 - 1.15 * c);
    look.cornerRadius =
        std::max(0.0, std::min((1 - 0.1 * p) * radius, std::min(current.width(), current.height()) / 2));
    // Scales content laid out at contentWidth to the current frame width; the width floor of 1
    // avoids division by zero.
    look.contentScale = current.width() / std::max(1.0, contentWidth);
    return look;
}

LiveSwapCardLook LiveCardMotion::swapCard(const NotchModel &model, const NotchNotification &from,
                                          const NotchNotification &to, double progress, bool incoming)
{
    const double p = progress;
    // A half sine over the swap: 0 at both ends and 1 at p = 0.5, which drives the lift and tilt.
    const double bump = p > 0 ? std::sin(M_PI * std::min(p, 1.0)) : 0.0;
    const NotchNotification &card = incoming ? to : from;
    const QSizeF size = model.cardSize(card);
    const double w = std::max(1.0, size.width());
    // The scale at which this card's content matches the shared pass width. For a card 399 pt wide
    // it is 0.8.
    const double pass = passWidth / w;

    LiveSwapCardLook look;
    look.size = size;
    look.radius = NotchModel::cardCornerRadius(size.width(), size.height());
    look.half = (size.height() + 4) / 2;
    if (!incoming) {
        look.frame = lerpRect(model.cardFrame(from), model.liveSwapCardFrame(from, to), p);
        look.offsetY = -8 * bump;
        look.tilt = 22 * bump;
        // The outgoing content scales from 1 to pass while the incoming content scales from pass
        // to 1, so both match at the crossover.
        look.contentScale = 1 + p * (pass - 1);
        look.fillWhite = 0.08 * p;
        look.outlineOpacity = 0.12 * p;
        look.brightness = -0.35 * p;
        look.contentOpacity = 1 - p;
        // The outgoing card stays opaque until p = 0.45, then fades out by p = 1.
        look.opacity = 1 - smoothstep((p - 0.45) / 0.55);
        // The two cards swap stacking at p = 0.5: outgoing is above before it, incoming from it
        // on.
        look.above = p < 0.5;
    } else {
        look.frame = lerpRect(model.liveSwapCardFrame(to, from), model.cardFrame(to), p);
        look.offsetY = 26 * bump;
        look.tilt = -22 * bump;
        look.contentScale = pass + p * (1 - pass);
        look.fillWhite = 0.08 * (1 - p);
        look.outlineOpacity = 0.12 * (1 - p);
        look.brightness = -0.35 * (1 - p);
        look.contentOpacity = p;
        // The incoming card fades in over the first 55 % of the progress.
        look.opacity = smoothstep(p / 0.55);
        look.above = p >= 0.5;
    }
    look.frame.setWidth(std::max(1.0, look.frame.width()));
    look.frame.setHeight(std::max(1.0, look.frame.height()));
    return look;
}

LiveSwapCardLook LiveCardMotion::swapCard(NotchModel *model, const QVariant &from, const QVariant &to,
                                          double progress, bool incoming)
{
    // A missing model or an unconvertible variant yields a default look.
    if (!model || !from.canConvert<NotchNotification>() || !to.canConvert<NotchNotification>())
        return {};
    return swapCard(*model, from.value<NotchNotification>(), to.value<NotchNotification>(), progress, incoming);
}

int LiveCardMotion::tabAt(double x, int count)
{
    // For x = 50, (50 − 4) / 42 ≈ 1.1 gives slot 1. x below 4, or beyond the last tab, gives −1.
    const double slot = std::floor((x - 4) / 42);
    return slot >= 0 && slot < count ? int(slot) : -1;
}

QString LiveCardMotion::aiTabSymbol(const QString &tabID)
{
    const std::optional<LiveTab> tab = LiveTab::fromID(tabID);
    // An unparsable ID or any non-AI tab yields an empty symbol.
    return tab && tab->which() == LiveTab::Case::ai ? AIUsageLook::toolSymbol(tab->tool()) : QString();
}

int LiveCardMotion::aiTabTool(const QString &tabID)
{
    const std::optional<LiveTab> tab = LiveTab::fromID(tabID);
    return tab && tab->which() == LiveTab::Case::ai ? int(tab->tool()) : -1;
}

QColor LiveCardMotion::aiTabTint(const QString &tabID)
{
    const std::optional<LiveTab> tab = LiveTab::fromID(tabID);
    return tab && tab->which() == LiveTab::Case::ai ? AIUsageLook::toolTint(tab->tool()) : QColor(Qt::transparent);
}
