#include "Settings/SettingsNavigation.h"
#include "Settings/SettingsPanes.h"
#include "Settings/SettingsUpdates.h"
#include "support/TestSupport.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

namespace {

QList<QQuickItem *> updatePaneItems(QQuickItem *root)
{
    QList<QQuickItem *> items{root};
    for (QQuickItem *child : root->childItems())
        items << updatePaneItems(child);
    return items;
}

bool updatePaneShown(QQuickItem *item)
{
    for (; item; item = item->parentItem())
        if (!item->isVisible() || item->opacity() <= 0)
            return false;
    return true;
}

// The updates group in a real window over a stand-in for the application's checker and
// installer; its buttons are clicked with the mouse.
class UpdatePaneViewTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        SettingsPanes::shared().setUpdates(&updates);
        engine.addImportPath(QStringLiteral("qrc:/"));
        view = std::make_unique<QQuickView>(&engine, nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setInitialProperties({{QStringLiteral("navigation"), QVariant::fromValue<QObject *>(&navigation)}});
        view->setSource(QUrl(QStringLiteral("qrc:/Quillanthor/UpdateSettings.qml")));
        ASSERT_EQ(view->status(), QQuickView::Ready);
        view->resize(560, 700);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->rootObject()->setWidth(560);
        // Each engine used to build a SettingsPanes of its own, so what the application installed
        // on the process's instance never reached a pane.
        ASSERT_EQ(view->rootObject()->property("updates").value<QObject *>(), &updates);
    }
    void TearDown() override
    {
        view.reset();
        SettingsPanes::shared().setUpdates(nullptr);
        VirtualTimeTest::TearDown();
    }

    QQuickItem *item(const QString &name) const
    {
        for (QQuickItem *found : updatePaneItems(view->rootObject()))
            if (found->objectName() == name)
                return found;
        ADD_FAILURE() << qPrintable(name);
        return nullptr;
    }
    QString text(const QString &name, const char *property) const
    {
        QQuickItem *found = item(name);
        return found ? found->property(property).toString() : QString();
    }
    bool shown(const QString &name) const { return updatePaneShown(item(name)); }
    void click(const QString &name)
    {
        QQuickItem *target = item(name);
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(updatePaneShown(target)) << qPrintable(name);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    void show(const SettingsUpdates::Status &status)
    {
        updates.current = status;
        updates.publish();
        QTest::qWait(0);
    }

    QQmlEngine engine;
    SettingsNavigation navigation;
    StaticSettingsUpdates updates;
    std::unique_ptr<QQuickView> view;
};

TEST_F(UpdatePaneViewTest, WithoutAnOfferTheCheckRowTellsTheCheckersStateAndControllaOraAsksOnce)
{
    EXPECT_FALSE(shown("offeredBlock"));
    EXPECT_EQ(text("checkRow", "subtitle"), QStringLiteral("Non hai ancora controllato."));
    EXPECT_FALSE(shown("installedBadge")) << "nothing known yet";
    click("checkButton");
    EXPECT_EQ(updates.requests, QStringList{"check"});

    SettingsUpdates::Status checking;
    checking.check = UpdateTexts::CheckState::checking;
    show(checking);
    EXPECT_EQ(text("checkRow", "subtitle"), QStringLiteral("Controllo in corso…"));
    EXPECT_FALSE(item("checkButton")->isEnabled());
    click("checkButton");
    EXPECT_EQ(updates.requests, QStringList{"check"}) << "no second check while one runs";

    SettingsUpdates::Status current;
    current.check = UpdateTexts::CheckState::upToDate;
    current.lastCheck = Date(scheduler->now().seconds() - 120);
    current.isCurrent = true;
    show(current);
    EXPECT_EQ(text("checkRow", "subtitle"), QStringLiteral("Nessuna novità · controllato 2 minuti fa."));
    EXPECT_EQ(text("installedBadge", "text"), QStringLiteral("Ultima versione"));
    EXPECT_EQ(text("installedBadge", "level"), QStringLiteral("ok"));

    SettingsUpdates::Status failed;
    failed.check = UpdateTexts::CheckState::failed;
    show(failed);
    EXPECT_EQ(text("checkRow", "subtitle"), QStringLiteral("Non riesco a controllare: sei connesso a internet?"));
}

TEST_F(UpdatePaneViewTest, AnOfferedReleaseShowsItsNotesAndItsButtonFollowsTheInstaller)
{
    SettingsUpdates::Status offer;
    offer.check = UpdateTexts::CheckState::available;
    offer.offeredVersion = QStringLiteral("1.10");
    offer.highlights = {QStringLiteral("Schede più veloci")};
    show(offer);
    EXPECT_TRUE(shown("offeredRow"));
    EXPECT_FALSE(shown("checkBlock")) << "the check row gives way to the offer";
    EXPECT_EQ(text("offeredRow", "title"), QStringLiteral("Quillanthor 1.10 è disponibile"));
    EXPECT_TRUE(shown("releaseNotes"));
    EXPECT_FALSE(shown("downloadProgress"));
    EXPECT_EQ(text("installedBadge", "text"), QStringLiteral("Da aggiornare"));
    EXPECT_EQ(text("installButton", "text"), QStringLiteral("Aggiorna"));
    click("installButton");
    EXPECT_EQ(updates.requests, QStringList{"install"});

    SettingsUpdates::Status downloading = offer;
    downloading.installer.phase = UpdateTexts::InstallPhase::downloading;
    downloading.installer.fraction = 0.426;
    show(downloading);
    EXPECT_EQ(text("offeredRow", "subtitle"), QStringLiteral("Scarico l'aggiornamento… 43%"));
    EXPECT_TRUE(shown("downloadProgress"));
    EXPECT_EQ(text("installButton", "text"), QStringLiteral("Aggiorno…"));
    click("installButton");
    EXPECT_EQ(updates.requests, QStringList{"install"}) << "disabled while it works";

    SettingsUpdates::Status failed = offer;
    failed.installer.phase = UpdateTexts::InstallPhase::failed;
    failed.installer.message = QStringLiteral("L'aggiornamento non ha la nostra firma: non lo installo.");
    show(failed);
    EXPECT_EQ(text("offeredRow", "subtitle"), failed.installer.message);
    EXPECT_EQ(text("installButton", "text"), QStringLiteral("Riprova"));
    click("installButton");
    EXPECT_EQ(updates.requests, (QStringList{"install", "reset", "install"}));

    SettingsUpdates::Status elsewhere = offer;
    elsewhere.installer.canUpdateInPlace = false;
    show(elsewhere);
    EXPECT_EQ(text("installButton", "text"), QStringLiteral("Scarica"));
    EXPECT_EQ(text("groupFooter", "text"),
              QStringLiteral("Per aggiornare con un clic, tieni Quillanthor in una cartella in cui puoi scrivere."));
    click("installButton");
    EXPECT_EQ(updates.requests.last(), QStringLiteral("download"));

    SettingsUpdates::Status packaged = elsewhere;
    packaged.installer.packageManaged = true;
    show(packaged);
    EXPECT_EQ(text("installButton", "text"), QStringLiteral("Apri la pagina"));
    EXPECT_TRUE(text("groupFooter", "text").startsWith(QString::fromUtf8("Quillanthor è installata dal gestore dei pacchetti")));
    const qsizetype before = updates.requests.size();
    click("installButton");
    EXPECT_EQ(updates.requests.size(), before + 1);
    EXPECT_EQ(updates.requests.last(), QStringLiteral("download")) << "the release page opens";
}

TEST_F(UpdatePaneViewTest, TheSwitchTurnsAutomaticChecksOff)
{
    EXPECT_TRUE(item("autoCheckSwitch")->property("isOn").toBool());
    click("autoCheckSwitch");
    EXPECT_EQ(updates.requests, QStringList{"autoCheck:off"});
    EXPECT_FALSE(item("autoCheckSwitch")->property("isOn").toBool());
}

} // namespace
