/*
 * Exposes the reply-view rules to QML as a singleton whose static methods forward to
 * ReplyViewRules, turning the number QML passes for a state into a ReplyState::Case on the way.
 * Only the sent confirmation and the measured width of the reply label are built here.
 */
#include "Messaging/ReplyViewStyle.h"

#include "Messaging/ReplyViewRules.h"
#include "Notch/Views/CardStyle.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <cmath>

namespace {

// Numbers outside 0 up to failed fall back to editing, so a state of -1 or 7 makes canSend, the
// pill and the reaction row behave as while editing.
ReplyState::Case replyViewStyleCase(int state)
{
    return state >= 0 && state <= int(ReplyState::Case::failed) ? ReplyState::Case(state) : ReplyState::Case::editing;
}

} // namespace

bool ReplyViewStyle::canSend(int state, const QString &draft)
{
    return ReplyViewRules::canSend(replyViewStyleCase(state), draft);
}

QStringList ReplyViewStyle::emojis()
{
    return ReplyViewRules::emojis();
}

bool ReplyViewStyle::acceptsReaction(int state)
{
    return ReplyViewRules::acceptsReaction(replyViewStyleCase(state));
}

bool ReplyViewStyle::pillLit(int state, bool hovering, bool replying)
{
    return ReplyViewRules::pillLit(replyViewStyleCase(state), hovering, replying);
}

QString ReplyViewStyle::pillIcon(bool typing, int state, const QString &draft)
{
    return ReplyViewRules::pillIcon(typing, replyViewStyleCase(state), draft);
}

QString ReplyViewStyle::pillTooltip(bool typing)
{
    return ReplyViewRules::pillTooltip(typing);
}

double ReplyViewStyle::focusDelay(double delay, bool reducedMotion)
{
    return ReplyViewRules::focusDelay(delay, reducedMotion);
}

double ReplyViewStyle::emojiFill(bool chosen, bool hovering)
{
    return ReplyViewRules::emojiFill(chosen, hovering);
}

double ReplyViewStyle::emojiScale(bool hovering, bool busy)
{
    return ReplyViewRules::emojiScale(hovering, busy);
}

double ReplyViewStyle::emojiOpacity(bool busy, bool chosen)
{
    return ReplyViewRules::emojiOpacity(busy, chosen);
}

QColor ReplyViewStyle::failureRed()
{
    return ReplyViewRules::failureRed();
}

QString ReplyViewStyle::sentText(const QString &name)
{
    return QCoreApplication::translate("ReplyViews", "Inviato a %1").arg(name);
}

double ReplyViewStyle::replyLabelWidth()
{
    // The lambda runs on the first call only. The font is the card family at 15 pixels, demibold.
    // Rounding up and adding 1 turns a measured 52.3 into 54.
    static const double width = [] {
        QFont font(CardStyle::fontFamily());
        font.setPixelSize(15);
        font.setWeight(QFont::DemiBold);
        return std::ceil(QFontMetricsF(font).horizontalAdvance(QCoreApplication::translate("ReplyStyleActions", "Rispondi"))) + 1;
    }();
    return width;
}
