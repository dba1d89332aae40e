/*
 * Builds real QML card views through CardViewStage, reads their named child items' text,
 * visibility and geometry, and saves PNG renders. The card helper makes one WhatsApp notification
 * that each test can adjust. The CardView wrapper owns the engine, the render values and the stage
 * for one view. The masking tests switch the shared CardTextMasking on and restore it, since that
 * state outlives each view.
 */
#include "Notch/Core/NotchNotification.h"
#include "Notch/Views/CardRender.h"
#include "Notch/Views/CardTextMasking.h"
#include "Notch/Views/CardViewStage.h"
#include "Notch/Views/ViewSnapshot.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A fixed WhatsApp message card, with fill applied last so a test changes only the fields it
// needs.
NotchNotification card(std::function<void(NotchNotification &)> fill = {})
{
    NotchNotification n(QStringLiteral("WhatsApp"), QStringLiteral("Anna Rossi"),
                        QStringLiteral("Sei già in ufficio? Ti porto il caffè"),
                        NotchNotification::Icon::symbol(QStringLiteral("message.fill"), QColor(37, 211, 102)));
    n.bundleIdentifier = QStringLiteral("net.whatsapp.WhatsApp");
    if (fill)
        fill(n);
    return n;
}

// A card view on a black card-shaped backdrop, as the blob shows it, with the card-view
// contract's values as the front card group hands them on.
class CardView
{
public:
    // The stage is built from the engine and render values, which are held here, and blobWidth is
    // set on them before it. A failed load is reported through the stage's error text, and m_root
    // stays null.
    CardView(const QString &type, const NotchNotification &n, QSize size, double blobWidth = 380) : m_size(size)
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        m_render.setBlobWidth(blobWidth);
        m_stage = std::make_unique<CardViewStage>(m_engine, type, n, &m_render, QSizeF(size), 28);
        EXPECT_TRUE(m_stage->view()) << m_stage->error().toStdString();
        m_root = m_stage->item();
    }

    template <typename T = QQuickItem> T *child(const char *name) const
    {
        // With no root, every lookup returns null, so the accessors below fail their checks
        // instead of crashing.
        return m_root ? m_root->findChild<T *>(QString::fromUtf8(name)) : nullptr;
    }
    QString text(const char *name) const
    {
        QObject *item = child<QObject>(name);
        // A missing item gives a marker naming it, so a failed comparison shows which name was not
        // found.
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(QString::fromUtf8(name));
    }
    bool shown(const char *name) const
    {
        QQuickItem *item = child(name);
        // Shown means the item exists, is visible and has opacity above 0. An item that is merely
        // transparent counts as hidden.
        return item && item->isVisible() && item->opacity() > 0;
    }
    QImage render(const QString &file)
    {
        // The view is rendered at 2 pixels per point and saved under the build directory's renders
        // folder for inspection. The image is returned for checks.
        QImage image = ViewSnapshot::render(m_root, m_size, 2);
        const QString out = QStringLiteral(QUILL_BINARY_DIR "/renders");
        QDir().mkpath(out);
        image.save(out + QLatin1Char('/') + file);
        return image;
    }

    CardRender &renderValues() { return m_render; }
    CardViewStage &stage() { return *m_stage; }

private:
    // m_engine is declared first, so it is destroyed after the render values and the stage that
    // use it.
    QQmlEngine m_engine;
    CardRender m_render;
    std::unique_ptr<CardViewStage> m_stage;
    QQuickItem *m_root = nullptr;
    QSize m_size;
};

} // namespace

TEST(NotificationCardView, PlainCardShowsItsTexts)
{
    CardView view(QStringLiteral("NotificationCard"), card(), QSize(380, 84));
    EXPECT_EQ(view.text("cardAppName"), QStringLiteral("WhatsApp"));
    EXPECT_EQ(view.text("cardTitle"), QStringLiteral("Anna Rossi"));
    EXPECT_EQ(view.text("cardBody"), QStringLiteral("Sei già in ufficio? Ti porto il caffè"));
    EXPECT_EQ(view.text("nowLabel"), QStringLiteral("ora"));
    EXPECT_TRUE(view.shown("nowLabel"));
    EXPECT_FALSE(view.shown("stackBadge"));
    EXPECT_FALSE(view.shown("lockedLine"));
    EXPECT_FALSE(view.render(QStringLiteral("card-plain.png")).isNull());
}

TEST(NotificationCardView, StackedCardShowsTheBadgeAtTheIconCorner)
{
    CardView view(QStringLiteral("NotificationCard"), card([](auto &n) { n.stackCount = 3; }), QSize(380, 84));
    QQuickItem *badge = view.child("stackBadge");
    ASSERT_TRUE(badge && badge->isVisible());
    EXPECT_EQ(view.text("badgeText"), QStringLiteral("3"));
    QQuickItem *icon = view.child("iconColumn");
    ASSERT_TRUE(icon);
    const QPointF badgeTopRight = badge->mapToItem(icon, QPointF(badge->width(), 0));
    // The badge's top-right corner lies 7 pt past the 42 pt icon column and 6 pt above it.
    EXPECT_NEAR(badgeTopRight.x(), 42 + 7, 0.01);
    EXPECT_NEAR(badgeTopRight.y(), -6, 0.01);
    view.render(QStringLiteral("card-stacked.png"));
}

TEST(NotificationCardView, LockedCardAsksToUnlock)
{
    // The shared masking state is switched on before the view is built and off at the end.
    // Switching it off updates the same view, which then shows the title again.
    CardTextMasking::shared().setLockTextHidden(true);
    CardView view(QStringLiteral("NotificationCard"), card([](auto &n) { n.stackCount = 2; }), QSize(380, 72));
    EXPECT_TRUE(view.shown("lockedLine"));
    EXPECT_EQ(view.text("lockedCount"), QStringLiteral("2 notifiche"));
    EXPECT_FALSE(view.shown("cardTitle"));
    EXPECT_FALSE(view.shown("cardBody"));
    view.render(QStringLiteral("card-locked.png"));
    CardTextMasking::shared().setLockTextHidden(false);
    EXPECT_FALSE(view.shown("lockedLine"));
    EXPECT_EQ(view.text("cardTitle"), QStringLiteral("Anna Rossi"));
}

TEST(NotificationCardView, SharedScreenMasksTitleAndBody)
{
    CardTextMasking::shared().setSharingHidesText(true);
    CardView view(QStringLiteral("NotificationCard"), card(), QSize(380, 84));
    EXPECT_EQ(view.text("cardTitle"), QStringLiteral("Nuova notifica"));
    EXPECT_TRUE(view.shown("sharingHiddenLine"));
    EXPECT_FALSE(view.shown("cardBody"));
    view.render(QStringLiteral("card-shared.png"));
    // Reset so that later views see unmasked text.
    CardTextMasking::shared().setSharingHidesText(false);
}

// The hidden-text line's blur compiles its shader at run time and the compiler keeps its tables
// for good: a card whose text shows makes no such line.
TEST(NotificationCardView, ShownTextMakesNoBlurredLine)
{
    CardView view(QStringLiteral("NotificationCard"), card(), QSize(380, 84));
    EXPECT_TRUE(view.shown("cardBody"));
    // The children must not exist at all, not merely be hidden.
    EXPECT_FALSE(view.child("sharingHiddenLine"));
    EXPECT_FALSE(view.child("hiddenCapsulesBlur"));
}

TEST(PendingMorphCardView, PlaceholderIsACentredIconWithSpinner)
{
    const auto placeholder = card([](auto &n) {
        n.pendingKey = QStringLiteral("net.whatsapp.whatsapp");
        n.pendingCount = 2;
        n.title = QStringLiteral("WhatsApp");
        n.body.clear();
    });
    CardView view(QStringLiteral("PendingMorphCard"), placeholder, QSize(54, 54), 54);
    QQuickItem *icon = view.child("morphIcon");
    ASSERT_TRUE(icon);
    // The rendered icon size, scale times width, is 26 pt.
    EXPECT_NEAR(icon->scale() * icon->width(), 26, 1e-9);
    EXPECT_TRUE(view.shown("morphSpinner"));
    EXPECT_FALSE(view.shown("morphText"));
    QQuickItem *badge = view.child("morphBadge");
    ASSERT_TRUE(badge);
    // The badge animates in, so the test waits until its opacity reaches 1.
    EXPECT_TRUE(QTest::qWaitFor([&] { return badge->opacity() == 1; })) << "the badge springs in";
    EXPECT_EQ(view.text("badgeText"), QStringLiteral("2"));
    // The icon's centre, (21, 21) in its own frame, lands on (27, 27), the middle of the 54 × 54
    // stage.
    const QPointF centre = icon->mapToItem(nullptr, QPointF(21, 21));
    EXPECT_NEAR(centre.x(), 27, 0.01);
    EXPECT_NEAR(centre.y(), 27, 0.01);
    view.render(QStringLiteral("card-pending.png"));
}

TEST(PendingMorphCardView, GrownCardLandsOnTheIconColumn)
{
    CardView view(QStringLiteral("PendingMorphCard"), card([](auto &n) { n.grewFromPending = true; }), QSize(380, 84),
                  380);
    QQuickItem *icon = view.child("morphIcon");
    ASSERT_TRUE(icon);
    // A card grown from a placeholder puts the icon's centre 39 pt from the left edge, with the
    // spinner gone and the text shown.
    EXPECT_NEAR(icon->mapToItem(nullptr, QPointF(21, 21)).x(), 18 + 21, 0.01);
    EXPECT_FALSE(view.shown("morphSpinner"));
    EXPECT_TRUE(view.shown("morphText"));
    view.render(QStringLiteral("card-grown.png"));
}
