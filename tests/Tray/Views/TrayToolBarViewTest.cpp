#include "Tray/FileTray.h"
#include "Tray/TrayCardSource.h"
#include "Tray/TrayTesting.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

namespace {

// The tray card's tool bar in a real window, clicked with the mouse as a user does.
class TrayToolBarView : public TrayFolderTest
{
protected:
    void SetUp() override
    {
        TrayFolderTest::SetUp();
        tray = std::make_unique<FileTray>(*scheduler);
        engine.addImportPath(QStringLiteral("qrc:/"));
        // The controller's tray actions, as far as the tool rows use them: the tool last run.
        QQmlComponent component(&engine);
        component.setData("import QtQml\nQtObject { property string ran\n"
                          "function runTool(kind: string, format: string) { ran = kind + \" \" + format } }",
                          QUrl(QStringLiteral("qrc:/Quillanthor/TrayActionsViewTest.qml")));
        actions.reset(component.create());
        ASSERT_TRUE(actions) << component.errorString().toStdString();
        TrayCardSource::shared().attach(tray.get(), actions.get(), nullptr);
    }
    void TearDown() override
    {
        window.reset();
        TrayCardSource::shared().attach(nullptr, nullptr, nullptr);
        actions.reset();
        tray.reset();
        TrayFolderTest::TearDown();
    }

    // Shows the bar as the card does, once its row has been laid out.
    void show()
    {
        window = std::make_unique<QQuickWindow>();
        window->resize(344, 48);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Quillanthor\nTrayToolBar { x: 10; y: 8; width: 324; height: 32 }",
                          QUrl(QStringLiteral("qrc:/Quillanthor/TrayToolBarViewTest.qml")));
        auto *bar = qobject_cast<QQuickItem *>(component.create());
        ASSERT_TRUE(bar) << component.errorString().toStdString();
        bar->setParent(window->contentItem());
        bar->setParentItem(window->contentItem());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return pill(QStringLiteral("Converti le immagini")) != nullptr; }, 5000));
    }

    // The pill named so (an icon pill's help, a text pill's title), laid out in its row. Repeater
    // and Loader items are visual children only, so the search walks the items.
    QQuickItem *pill(const QString &name, QQuickItem *under = nullptr) const
    {
        for (QQuickItem *item : (under ? under : window->contentItem())->childItems()) {
            const bool icon = item->objectName() == QLatin1String("trayIconPill");
            const bool text = item->objectName() == QLatin1String("trayTextPill");
            if ((icon || text) && item->property(icon ? "help" : "title").toString() == name && item->width() > 0)
                return item;
            if (QQuickItem *found = pill(name, item))
                return found;
        }
        return nullptr;
    }
    QRectF onScreen(const QString &name) const
    {
        QQuickItem *item = pill(name);
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
    }
    // A row that slid in rests once its pills are drawn at their own size.
    bool restsAt(const QString &name) const
    {
        QQuickItem *item = pill(name);
        return item && qFuzzyCompare(onScreen(name).width(), item->width());
    }

    std::unique_ptr<FileTray> tray;
    QQmlEngine engine;
    std::unique_ptr<QObject> actions;
    std::unique_ptr<QQuickWindow> window;
};

// A change of the tray a while after a row came in (here: the files of a drop, checked on a
// worker, arriving a second later) must leave the row's pills where they are. It used to start
// their slide-in again: each pill shrank to 55 % at its left edge for a moment, so a click on its
// middle, where the user saw it, fell beside it and was lost.
TEST_F(TrayToolBarView, AClickOnAPillJustAsTheTrayChangesReachesIt)
{
    struct Case
    {
        const char *name;
        std::function<void()> before; // after the card's row has come in
        QString clicked;
        QString beside;
        std::function<bool()> reached;
    };
    const QString copy = QStringLiteral("Copia i file: poi incollali in una cartella con Ctrl+V");
    const QList<Case> cases{
        {"the main row, which came in with the card", [] {}, QStringLiteral("Converti le immagini"), copy,
         [&] { return tray->tool() == TrayTool::convert; }},
        {"the convert row, which slid in later",
         [&] {
             scheduler->advance(1);
             tray->setTool(TrayTool::convert);
         },
         QStringLiteral("PNG"), QStringLiteral("WEBP"),
         [&] { return actions->property("ran").toString() == QLatin1String("convert PNG"); }},
    };
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QUrl photo = writeImage(QStringLiteral("photo.png"), image);
    const QUrl other = writeImage(QStringLiteral("other.png"), image);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tray->clear();
        tray->setTool(std::nullopt);
        actions->setProperty("ran", QString());
        tray->add(photo);
        show();
        if (HasFatalFailure())
            return;
        c.before();
        ASSERT_TRUE(QTest::qWaitFor([&] { return restsAt(c.clicked) && restsAt(c.beside); }, 5000));
        const QRectF clicked = onScreen(c.clicked);
        const QRectF beside = onScreen(c.beside);

        scheduler->advance(1);
        tray->add(other);
        EXPECT_EQ(onScreen(c.clicked), clicked) << "the pill stays in place";
        EXPECT_EQ(onScreen(c.beside), beside);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, clicked.center().toPoint());
        EXPECT_TRUE(c.reached()) << "the click reached the pill";
    }
}

} // namespace
