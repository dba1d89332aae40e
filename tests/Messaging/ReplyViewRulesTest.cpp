/*
 * Checks the plain rules behind the reply and media views against fixed inputs. It covers the
 * prompt wording for each reply target, when a draft may be sent, the pill's icon and tooltip,
 * when reactions are offered and how emoji buttons look, how thumbnails fan out, and how the voice
 * button is labelled. Every check calls a static function directly, so no view, window or session
 * is built.
 */
#include "Messaging/MediaViewRules.h"
#include "Messaging/ReplyViewRules.h"

#include <gtest/gtest.h>

using ReplyCase = ReplyState::Case;

TEST(ReplyViewRules, PromptsNameTheChatAndItsService)
{
    // Each case pairs a target with its expected prompt. The WhatsAppChat case with true as its
    // third field gets the group wording. The Messages target names only the person and adds no
    // service.
    const QList<std::pair<ReplyTarget, const char *>> cases{
        {{ReplyTarget::WhatsAppChat{"Calcetto"}, "Calcetto", true}, "Rispondi nel gruppo Calcetto…"},
        {{ReplyTarget::WhatsApp{"39333"}, "Sara", false}, "Rispondi a Sara su WhatsApp…"},
        {{ReplyTarget::Telegram{"Luca"}, "Luca", false}, "Rispondi a Luca su Telegram…"},
        {{ReplyTarget::Messages{"chat1", std::nullopt}, "Anna", false}, "Rispondi a Anna…"},
    };
    for (const auto &[target, prompt] : cases)
        EXPECT_EQ(ReplyViewRules::replyPrompt(target), QString::fromUtf8(prompt));
}

TEST(ReplyViewRules, ABlankDraftIsNeverSent)
{
    // Whitespace of any kind, newlines and tabs included, counts as blank. A word padded with
    // spaces is still sendable.
    EXPECT_FALSE(ReplyViewRules::canSend(ReplyCase::editing, QStringLiteral("  \n\t ")));
    EXPECT_TRUE(ReplyViewRules::canSend(ReplyCase::editing, QStringLiteral(" ciao ")));
    // A failed reply may be sent again, but one that is sending or already sent may not.
    EXPECT_TRUE(ReplyViewRules::canSend(ReplyCase::failed, QStringLiteral("ciao")));
    EXPECT_FALSE(ReplyViewRules::canSend(ReplyCase::sending, QStringLiteral("ciao")));
    EXPECT_FALSE(ReplyViewRules::canSend(ReplyCase::sent, QStringLiteral("ciao")));
    // With the first argument true, a blank draft shows the reply arrow and text turns it into the
    // send arrow. The sending and sent states override the draft.
    EXPECT_EQ(ReplyViewRules::pillIcon(true, ReplyCase::editing, QStringLiteral("  ")), "arrowshape.turn.up.left.fill");
    EXPECT_EQ(ReplyViewRules::pillIcon(true, ReplyCase::editing, QStringLiteral("ok")), "arrow.up");
    EXPECT_EQ(ReplyViewRules::pillIcon(true, ReplyCase::sending, QStringLiteral("ok")), "spinner");
    EXPECT_EQ(ReplyViewRules::pillIcon(true, ReplyCase::sent, QStringLiteral("ok")), "checkmark");
    EXPECT_EQ(ReplyViewRules::pillTooltip(true), "Invia");
    EXPECT_EQ(ReplyViewRules::pillTooltip(false), "Rispondi");
}

TEST(ReplyViewRules, ReactionsAndTheirButtons)
{
    // value(1) returns an empty string instead of failing when the list is too short, so a short
    // list fails the comparison rather than crashing.
    EXPECT_EQ(ReplyViewRules::emojis().value(1), QString::fromUtf16(u"\u2764\uFE0F")) << "the heart with its selector";
    EXPECT_EQ(ReplyViewRules::emojis().size(), 6);
    const ReplyTarget whatsApp{ReplyTarget::WhatsAppChat{"Anna"}, "Anna", false};
    const ReplyTarget telegram{ReplyTarget::Telegram{"Luca"}, "Luca", false};
    // Reactions need a WhatsApp target, the second flag true (session ready) and the third false
    // (not typing). The Telegram target gets none even when both flags allow it.
    EXPECT_TRUE(ReplyViewRules::offersReactions(whatsApp, true, false));
    EXPECT_FALSE(ReplyViewRules::offersReactions(whatsApp, false, false)) << "session not ready";
    EXPECT_FALSE(ReplyViewRules::offersReactions(whatsApp, true, true)) << "while typing";
    EXPECT_FALSE(ReplyViewRules::offersReactions(telegram, true, false));
    EXPECT_FALSE(ReplyViewRules::acceptsReaction(ReplyCase::sending));
    EXPECT_TRUE(ReplyViewRules::acceptsReaction(ReplyCase::failed));
    EXPECT_EQ(ReplyViewRules::emojiScale(true, true), 1.0) << "a busy button does not grow";
    EXPECT_EQ(ReplyViewRules::emojiFill(true, true), 0.24);
    EXPECT_EQ(ReplyViewRules::emojiOpacity(true, false), 0.4);
    EXPECT_TRUE(ReplyViewRules::pillLit(ReplyCase::editing, true, false));
    EXPECT_FALSE(ReplyViewRules::pillLit(ReplyCase::editing, true, true)) << "not while a reply runs";
    // The focus delay drops from 0.45 to 0.08 when the second argument is true. ReplyViewsTest
    // expects the same pair with and without reduced motion.
    EXPECT_EQ(ReplyViewRules::focusDelay(ReplyViewRules::focusAfterStart, false), 0.45);
    EXPECT_EQ(ReplyViewRules::focusDelay(ReplyViewRules::focusAfterStart, true), 0.08);
}

TEST(MediaViewRules, FansThumbnailsAndLabelsTheVoiceButton)
{
    // Thumbnail 1 leans by 8 and shifts by 4, and thumbnail 2 mirrors it with -8.
    // MessageMediaViewsTest checks the same fan on the rendered items.
    EXPECT_EQ(MediaViewRules::thumbPlacement(1).rotation, 8);
    EXPECT_EQ(MediaViewRules::thumbPlacement(1).offsetX, 4);
    EXPECT_EQ(MediaViewRules::thumbPlacement(2).rotation, -8);
    // The play badge shows on a video only when both flags are true. A gif with the second flag
    // false gets no badge at all.
    EXPECT_EQ(MediaViewRules::thumbBadge(MessageMedia::Kind::video, true, true), "play");
    EXPECT_EQ(MediaViewRules::thumbBadge(MessageMedia::Kind::video, false, true), "");
    EXPECT_EQ(MediaViewRules::thumbBadge(MessageMedia::Kind::gif, true, false), "");
    EXPECT_EQ(MediaViewRules::placeholderSymbol(MessageMedia::Kind::video), "video.fill");
    // A length of 65.4 s truncates to 65 s and shows as 1:05. While playing, the label shows the
    // 3.2 s elapsed as 0:03, and progress is 3.2 / 65.4 ≈ 0.049.
    EXPECT_EQ(MediaViewRules::voiceTimeLabel(65.4, false, 0), QStringLiteral("1:05"));
    EXPECT_EQ(MediaViewRules::voiceTimeLabel(65.4, true, 3.2), QStringLiteral("0:03"));
    EXPECT_NEAR(MediaViewRules::voiceProgress(65.4, true, 3.2), 0.049, 0.001);
    // With no known length there is no label, and progress stays 0 even while playing.
    EXPECT_EQ(MediaViewRules::voiceTimeLabel(std::nullopt, false, 0), std::nullopt);
    EXPECT_EQ(MediaViewRules::voiceProgress(std::nullopt, true, 4), 0);
    // The download tooltip becomes the open-it-in-the-app message once the second flag is true.
    // The first and third flags true give the pause label.
    EXPECT_EQ(MediaViewRules::voiceTooltip(false, false, false), QStringLiteral("Scaricamento del vocale…"));
    EXPECT_EQ(MediaViewRules::voiceTooltip(false, true, false), QStringLiteral("Vocale non ancora scaricato: aprilo nell'app"));
    EXPECT_EQ(MediaViewRules::voiceTooltip(true, false, true), QStringLiteral("Pausa"));
}
