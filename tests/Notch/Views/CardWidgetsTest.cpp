/*
 * Checks the card styling helpers and the process-wide text masking. CardStyle's static functions
 * measure the upper-cased eyebrow label in its spaced font, build the stack badge text and hold
 * the shared status colours, and notificationCountText words a count. CardTextMasking::shared()
 * holds two flags, hidden while locked and hidden while sharing. It replaces non-empty titles and
 * bodies while either flag is set and signals only when a flag or the combined masked state really
 * changes. lockedTextHidden() reads the same locked flag.
 */
#include "Notch/Core/LockedTextHidden.h"
#include "Notch/Views/CardStyle.h"
#include "Notch/Views/CardTextMasking.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <cmath>
#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(CardStyle, EyebrowMeasuresTheUpperCasedText)
{
    // Lower and upper case measure alike because the text is upper-cased before it is measured; an
    // empty text is 0 wide.
    EXPECT_EQ(CardStyle::eyebrowWidth(QStringLiteral("abc")), CardStyle::eyebrowWidth(QStringLiteral("ABC")));
    EXPECT_EQ(CardStyle::eyebrowWidth(QString()), 0);
    const double whatsapp = CardStyle::eyebrowWidth(QStringLiteral("WhatsApp"));
    EXPECT_GT(whatsapp, 40);
    EXPECT_EQ(whatsapp, std::ceil(whatsapp)) << "rounded up to a whole point";
    EXPECT_GT(CardStyle::eyebrowWidth(QStringLiteral("Messaggi")), CardStyle::eyebrowWidth(QStringLiteral("Mail")));
}

TEST(CardStyle, EyebrowUsesInterAndCountsItsLetterSpacing)
{
    EXPECT_EQ(QFontInfo(CardStyle::eyebrowFont()).family(), QStringLiteral("Inter"));
    QFont unspaced = CardStyle::eyebrowFont();
    // The same font with its spacing removed, so the difference between the two advances is the
    // spacing alone. Ten letters at 0.4 points give 4.0, and the check allows it to be off by 0.2.
    unspaced.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const QString text = QStringLiteral("CALENDARIO");
    const double spaced = QFontMetricsF(CardStyle::eyebrowFont()).horizontalAdvance(text);
    EXPECT_NEAR(spaced - QFontMetricsF(unspaced).horizontalAdvance(text), 0.4 * text.size(), 0.02 * text.size())
        << "spacing is kept in 1/64 pt steps";
}

TEST(CardStyle, StackBadgeText)
{
    struct Case
    {
        int count;
        const char *text;
    };
    // Counts up to 99 are written as they are; 100 and anything above become 99+.
    const Case cases[] = {{2, "2"}, {9, "9"}, {10, "10"}, {99, "99"}, {100, "99+"}, {150, "99+"}};
    for (const Case &c : cases)
        EXPECT_EQ(CardStyle::stackBadgeText(c.count), QString::fromUtf8(c.text)) << c.count;
}

TEST(CardStyle, SharedColours)
{
    // The exact components are pinned. The reds are close but distinct, so each must come from its
    // own function.
    EXPECT_EQ(CardStyle::acceptGreen(), QColor::fromRgbF(0.2f, 0.78f, 0.35f));
    EXPECT_EQ(CardStyle::declineRed(), QColor::fromRgbF(1.0f, 0.23f, 0.19f));
    EXPECT_EQ(CardStyle::discardRed(), QColor::fromRgbF(1.0f, 0.27f, 0.23f));
    EXPECT_EQ(CardStyle::badgeRed(), QColor::fromRgbF(1.0f, 0.231f, 0.188f));
}

TEST(CardTextMasking, NotificationCountText)
{
    struct Case
    {
        int count;
        const char *text;
    };
    // Zero and negative counts read as one notification, and only counts of two or more take the
    // plural.
    const Case cases[] = {
        {-3, "1 notifica"}, {0, "1 notifica"}, {1, "1 notifica"}, {2, "2 notifiche"}, {37, "37 notifiche"}};
    for (const Case &c : cases)
        EXPECT_EQ(notificationCountText(c.count), QString::fromUtf8(c.text)) << c.count;
}

// The masking state is process-wide: every test starts and ends with text visible.
class CardTextMaskingTest : public ::testing::Test
{
protected:
    // Resetting before and after each test keeps a failing test from leaving text hidden for the
    // next one.
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        CardTextMasking::shared().setLockTextHidden(false);
        CardTextMasking::shared().setSharingHidesText(false);
    }
    // A reference to the singleton, so every change made here is the one all other readers of
    // shared() see.
    CardTextMasking &masking = CardTextMasking::shared();
};

TEST_F(CardTextMaskingTest, MasksNonEmptyTextsWhileLockedOrShared)
{
    struct Case
    {
        const char *name;
        bool locked;
        bool sharing;
        const char *title;
        const char *body;
        const char *shownTitle;
        const char *shownBody;
    };
    // Either flag alone masks both texts. The last row shows that empty texts pass through
    // unchanged even while locked.
    const Case cases[] = {
        {"visible", false, false, "Anna", "Ci sei?", "Anna", "Ci sei?"},
        {"locked", true, false, "Anna", "Ci sei?", "Nuova notifica", "Testo nascosto durante la condivisione"},
        {"shared", false, true, "Anna", "Ci sei?", "Nuova notifica", "Testo nascosto durante la condivisione"},
        {"both", true, true, "Anna", "Ci sei?", "Nuova notifica", "Testo nascosto durante la condivisione"},
        {"empty texts stay empty", true, false, "", "", "", ""},
    };
    for (const Case &c : cases) {
        masking.setLockTextHidden(c.locked);
        masking.setSharingHidesText(c.sharing);
        EXPECT_EQ(masking.maskedTitle(QString::fromUtf8(c.title)), QString::fromUtf8(c.shownTitle)) << c.name;
        EXPECT_EQ(masking.maskedBody(QString::fromUtf8(c.body)), QString::fromUtf8(c.shownBody)) << c.name;
    }
}

TEST_F(CardTextMaskingTest, LockedTextIsTheFlagCardSizingReads)
{
    masking.setLockTextHidden(true);
    // Card sizing reads the locked flag through this free function, so it must follow the setter
    // at once.
    EXPECT_TRUE(lockedTextHidden());
    masking.setLockTextHidden(false);
    EXPECT_FALSE(lockedTextHidden());
}

TEST_F(CardTextMaskingTest, SignalsOnlyRealChanges)
{
    QSignalSpy masked(&masking, &CardTextMasking::maskedChanged);
    QSignalSpy locked(&masking, &CardTextMasking::lockTextHiddenChanged);
    // Trace: turning lock on masks the text (1 locked, 1 masked) and the repeat is no change.
    // Sharing on keeps it masked. Lock off leaves sharing masking, so only the locked signal fires
    // (2 locked). Sharing off unmasks (2 masked).
    masking.setLockTextHidden(true);
    masking.setLockTextHidden(true);
    masking.setSharingHidesText(true); // still masked: no masked change
    masking.setLockTextHidden(false);
    masking.setSharingHidesText(false);
    EXPECT_EQ(locked.count(), 2);
    EXPECT_EQ(masked.count(), 2);
}
