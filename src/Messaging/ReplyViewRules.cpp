#include "Messaging/ReplyViewRules.h"

#include <QCoreApplication>

namespace ReplyViewRules {

QString replyPrompt(const ReplyTarget &target)
{
    auto tr = [](const char *text) { return QCoreApplication::translate("ReplyViewRules", text); };
    if (target.isGroup)
        return tr("Rispondi nel gruppo %1…").arg(target.name);
    if (std::holds_alternative<ReplyTarget::WhatsApp>(target.service)
        || std::holds_alternative<ReplyTarget::WhatsAppChat>(target.service))
        return tr("Rispondi a %1 su WhatsApp…").arg(target.name);
    if (std::holds_alternative<ReplyTarget::Telegram>(target.service))
        return tr("Rispondi a %1 su Telegram…").arg(target.name);
    return tr("Rispondi a %1…").arg(target.name);
}

bool canSend(ReplyState::Case state, const QString &draft)
{
    return state != ReplyState::Case::sending && state != ReplyState::Case::sent && !draft.trimmed().isEmpty();
}

const QStringList &emojis()
{
    static const QStringList list{QStringLiteral("\U0001F44D"), QStringLiteral("\u2764\uFE0F"), QStringLiteral("\U0001F602"),
                                  QStringLiteral("\U0001F62E"), QStringLiteral("\U0001F622"), QStringLiteral("\U0001F64F")};
    return list;
}

bool offersReactions(const ReplyTarget &target, bool whatsAppSessionCanReact, bool typing)
{
    const bool whatsApp = std::holds_alternative<ReplyTarget::WhatsApp>(target.service)
        || std::holds_alternative<ReplyTarget::WhatsAppChat>(target.service);
    return whatsApp && whatsAppSessionCanReact && !typing;
}

bool pillLit(ReplyState::Case state, bool hovering, bool replying)
{
    return state == ReplyState::Case::sent || (hovering && !replying);
}

QString pillIcon(bool typing, ReplyState::Case state, const QString &draft)
{
    if (typing && state == ReplyState::Case::sent)
        return QStringLiteral("checkmark");
    if (typing && state == ReplyState::Case::sending)
        return QStringLiteral("spinner");
    if (typing && canSend(state, draft))
        return QStringLiteral("arrow.up");
    return QStringLiteral("arrowshape.turn.up.left.fill");
}

QString pillTooltip(bool typing)
{
    return typing ? QCoreApplication::translate("ReplyViews", "Invia") : QCoreApplication::translate("ReplyViews", "Rispondi");
}

double focusDelay(double delay, bool reducedMotion)
{
    return reducedMotion ? focusAfterEditing : delay;
}

bool acceptsReaction(ReplyState::Case state)
{
    return state != ReplyState::Case::sending;
}

double emojiFill(bool chosen, bool hovering)
{
    if (chosen)
        return 0.24;
    return hovering ? 0.16 : 0.08;
}

double emojiScale(bool hovering, bool busy)
{
    return hovering && !busy ? 1.04 : 1.0;
}

double emojiOpacity(bool busy, bool chosen)
{
    return busy && !chosen ? 0.4 : 1.0;
}

QColor failureRed()
{
    return QColor::fromRgbF(1.0f, 0.42f, 0.38f);
}

} // namespace ReplyViewRules
