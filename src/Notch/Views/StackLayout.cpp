/*
 * Fixed rules that turn a card's index and its stack's state into a StackCardLook. In the
 * collapsed lock stack, cards 1 and 2 peek 8 pt below the front card, narrower and dimmed, while
 * later cards are hidden. Expanded, the cards form a column. Desk cards sit behind the front card
 * while collapsed and in a column beneath it while expanded.
 */
#include "Notch/Views/StackLayout.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace {

constexpr double stackLayoutGap = 8;
constexpr double deskCardHeight = 84;

} // namespace

StackLayout::StackLayout(QObject *parent) : QObject(parent)
{
}

StackLayout *StackLayout::create(QQmlEngine *, QJSEngine *)
{
    return new StackLayout;
}

double StackLayout::lockCardHeight(bool textHidden)
{
    return textHidden ? 72 : 84;
}

StackCardLook StackLayout::lockCard(int index, bool expanded, bool textHidden)
{
    const double h = lockCardHeight(textHidden);
    // k stops at 2, so collapsed cards past the second share its offset and scale. For example,
    // collapsed card 1 with text shown sits at y = 8 with scale 0.9 × 0.97 and dim 0.62, and
    // expanded card 2 sits at y = 92 × 2 = 184.
    const int k = std::min(index, 2);
    const bool behind = index > 0 && !expanded;
    const bool visible = index < 3 || expanded;
    StackCardLook look;
    const double y = expanded ? (h + stackLayoutGap) * index : stackLayoutGap * k;
    look.frame = QRectF(-lockCardWidth / 2, y, lockCardWidth, h);
    look.dim = behind ? dimming : 0;
    look.outline = behind ? 0.14 : 0.1;
    look.scaleX = behind ? std::pow(0.9, k) : 1;
    look.scaleY = behind ? 1 - 0.03 * k : 1;
    look.opacity = visible ? 1 : 0;
    look.clickable = visible;
    // Lower indices are drawn on top, with the front card at z 100.
    look.z = 100 - index;
    return look;
}

QString StackLayout::moreText(int count, bool expanded)
{
    // For example, 6 cards while expanded give "+2 altre". The translation must keep the %lld
    // token for the replace to find.
    if (!expanded || count <= maxLockCards)
        return {};
    return QCoreApplication::translate("StackLayout", "+%lld altre")
        .replace(QLatin1String("%lld"), QString::number(count - maxLockCards));
}

double StackLayout::badgeOffset(bool textHidden)
{
    // The badge sits just above where a fifth card would begin: with text shown, 92 × 4 − 2 = 366.
    return (lockCardHeight(textHidden) + stackLayoutGap) * maxLockCards - 2;
}

StackCardLook StackLayout::deskCard(int index, bool expanded, const QRectF &front, double scale)
{
    // k starts at 1, so even the nearest desk card is scaled like a card behind. Collapsed, its
    // bottom edge lies 8 × scale × k below the front card's bottom, and it is invisible. Expanded,
    // with scale 1 and the front's bottom at 200, card 0 starts at 208 and card 1 at 300.
    const int k = std::min(index + 1, 2);
    const double h = deskCardHeight * scale;
    StackCardLook look;
    const double y = expanded ? front.bottom() + stackLayoutGap + (h + stackLayoutGap) * index
                              : front.bottom() - h + stackLayoutGap * scale * k;
    look.frame = QRectF(front.left(), y, front.width(), h);
    look.dim = expanded ? 0 : dimming;
    look.outline = 0.08;
    look.scaleX = expanded ? 1 : std::pow(0.9, k);
    look.scaleY = expanded ? 1 : 1 - 0.03 * k;
    look.opacity = expanded ? 1 : 0;
    look.clickable = expanded;
    look.z = 100 - index;
    return look;
}
