#pragma once

#include "Records/ReplyState.h"
#include "Records/ReplyTarget.h"

#include <QColor>
#include <QString>
#include <QStringList>

// The rules of the reply views (reply chip and bar, reactions, the card's reply row): what can be
// sent, which texts, sizes and colours show in which state. The views only lay them out.
namespace ReplyViewRules {

// "Rispondi nel gruppo <name>…", "Rispondi a <name> su WhatsApp…", "… su Telegram…",
// "Rispondi a <name>…" (Messages).
QString replyPrompt(const ReplyTarget &target);

// Neither sending nor sent, and the draft holds more than white space.
bool canSend(ReplyState::Case state, const QString &draft);

// The offered reactions, in order; the heart carries its variation selector (U+2764 U+FE0F).
const QStringList &emojis();

// The card's reply row offers "Reagisci": a WhatsApp target while the WhatsApp web session is
// ready and has a reaction script, and not while typing.
bool offersReactions(const ReplyTarget &target, bool whatsAppSessionCanReact, bool typing);

// The morphing pill is green with white content: sent, or hovered while no reply runs.
bool pillLit(ReplyState::Case state, bool hovering, bool replying);

// The pill's icon: "checkmark" (sent while typing), "spinner" (sending while typing),
// "arrow.up" (typing with something to send), else "arrowshape.turn.up.left.fill".
QString pillIcon(bool typing, ReplyState::Case state, const QString &draft);

// "Invia" while typing, "Rispondi" otherwise.
QString pillTooltip(bool typing);

// Seconds before the field takes the keyboard: `delay`, or 0.08 under reduced motion.
double focusDelay(double delay, bool reducedMotion);
constexpr double focusAfterStart = 0.45;
constexpr double focusAfterEditing = 0.08;

// The reaction row ignores presses while sending.
bool acceptsReaction(ReplyState::Case state);

// One emoji button: its capsule's white opacity, its scale and opacity.
double emojiFill(bool chosen, bool hovering);
double emojiScale(bool hovering, bool busy);
double emojiOpacity(bool busy, bool chosen);

// The failure red of the reply views.
QColor failureRed();

} // namespace ReplyViewRules
