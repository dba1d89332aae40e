#include "Notch/Core/NotchNotification.h"
#include "Notch/Views/CardRender.h"
#include "Notch/Views/CardViewStage.h"
#include "Platform/ActivationPolicy.h"
#include "Platform/ScreenProvider.h"
#include "Settings/SettingsHost.h"
#include "Settings/SettingsNavigation.h"
#include "Settings/SettingsWindowController.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

#include <functional>

// Every control a pointer can use is one a screen reader can name: each item that takes a click
// or a drag (MouseArea, TapHandler) or text (TextInput, TextEdit) is, or sits in, an accessible
// element with a role a screen reader acts on and a name. The failures say which item, where.
namespace {

// The QML type of an item as its file names it ("TovrinSwitch", "QQuickMouseArea").
QString typeName(const QObject *object)
{
    QString name = QString::fromLatin1(object->metaObject()->className());
    name.remove(QRegularExpression(QStringLiteral("_QMLTYPE_\\d+$|_QML_\\d+$")));
    return object->objectName().isEmpty() ? name : name + QLatin1Char('(') + object->objectName() + QLatin1Char(')');
}

QString pathOf(const QQuickItem *item)
{
    QStringList path;
    for (int i = 0; item && i < 6; item = item->parentItem(), ++i)
        path.prepend(typeName(item));
    return path.join(QStringLiteral(" > "));
}

bool shown(const QQuickItem *item)
{
    for (; item; item = item->parentItem())
        if (!item->isVisible() || item->opacity() <= 0)
            return false;
    return true;
}

bool takesInput(const QQuickItem *item)
{
    if (item->inherits("QQuickMouseArea") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        return item->isEnabled();
    for (QObject *child : item->children()) {
        if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool())
            return true;
    }
    return false;
}

// Roles a screen reader offers to act on, or reads as the control's own text.
bool actionable(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ComboBox:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::EditableText:
    case QAccessible::Link:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::PageTab:
    case QAccessible::PageTabList:
    case QAccessible::MenuItem:
    case QAccessible::Notification:
    case QAccessible::Graphic:
    case QAccessible::StaticText:
        return true;
    default:
        return false;
    }
}

// What is wrong with each input-taking item under `root`: the nearest element that carries it
// (the item or one of its three nearest ancestors) has no actionable role, or no name.
QStringList unnamedControls(QQuickItem *root)
{
    QStringList problems;
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        pending << item->childItems();
        if (!takesInput(item) || !shown(item))
            continue;
        QAccessibleInterface *carrier = nullptr;
        const QQuickItem *at = item;
        for (int up = 0; at && up < 4 && !carrier; at = at->parentItem(), ++up) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(const_cast<QQuickItem *>(at));
            if (accessible && actionable(accessible->role()) && !(item->inherits("QQuickTextInput") && at != item
                                                                  && accessible->role() == QAccessible::StaticText))
                carrier = accessible;
        }
        if (!carrier)
            problems << pathOf(item) + QStringLiteral(": no role a screen reader acts on");
        else if (carrier->text(QAccessible::Name).trimmed().isEmpty())
            problems << pathOf(item) + QStringLiteral(": role ") + QString::number(int(carrier->role()), 16)
                    + QStringLiteral(" but no name");
    }
    return problems;
}

NotchNotification message(const std::function<void(NotchNotification &)> &fill = {})
{
    NotchNotification n(QStringLiteral("WhatsApp"), QStringLiteral("Anna Rossi"), QStringLiteral("Ci vediamo alle 6?"),
                        NotchNotification::Icon::symbol(QStringLiteral("message.fill"), QColor(37, 211, 102)));
    n.bundleIdentifier = QStringLiteral("net.whatsapp.WhatsApp");
    if (fill)
        fill(n);
    return n;
}

} // namespace

// A new view with a pointer control and no accessible name anywhere in its file fails here by
// name, before anyone stages it.
TEST(ControlNames, EveryViewWithAPointerOrTextControlNamesIt)
{
    const QString sources = QDir::cleanPath(QStringLiteral(QUILL_FIXTURES_DIR "/../../src"));
    const QRegularExpression input(QStringLiteral("^\\s*(MouseArea|TapHandler|TextInput|TextEdit|TextField|TextArea)\\s*\\{"),
                                   QRegularExpression::MultilineOption);
    QStringList missing;
    int checked = 0;
    QDirIterator files(sources, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        if (!input.match(text).hasMatch())
            continue;
        ++checked;
        if (!text.contains(QStringLiteral("Accessible.")))
            missing << QDir(sources).relativeFilePath(file.fileName());
    }
    EXPECT_GT(checked, 20) << "the views were not found under " << sources.toStdString();
    EXPECT_TRUE(missing.isEmpty()) << "controls with no accessible role or name in: "
                                   << missing.join(QStringLiteral(", ")).toStdString();
}

class SettingsControlNames : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        screens.setScreens({plainScreen("main", QRectF(0, 0, 1920, 1200), 24)});
        SettingsWindowController::Dependencies deps;
        deps.scheduler = scheduler.get();
        deps.defaults = defaults.get();
        deps.screens = &screens;
        deps.activation = &activation;
        deps.pointer = [] { return QPointF(900, 600); };
        deps.readPermissions = [] { return PermissionSnapshot(); };
        controller = std::make_unique<SettingsWindowController>(deps);
        host = std::make_unique<DefaultsSettingsHost>(defaults.get());
    }
    void TearDown() override
    {
        controller.reset();
        VirtualTimeTest::TearDown();
    }

    ScriptedScreenProvider screens;
    ActivationPolicy activation;
    std::unique_ptr<SettingsWindowController> controller;
    std::unique_ptr<DefaultsSettingsHost> host;
};

// Each of the nine sections, scrolled through whole: its switches, menus, pickers, buttons,
// fields and lists all have a role and a name.
TEST_F(SettingsControlNames, EverySectionsControlsHaveARoleAndAName)
{
    controller->show(host.get());
    QQuickView *window = controller->window();
    ASSERT_TRUE(window && window->rootObject());
    QQuickItem *pane = window->rootObject()->findChild<QQuickItem *>(QStringLiteral("paneContent"));
    ASSERT_NE(pane, nullptr);
    const QStringList sections{"general", "appearance", "notifications", "hud", "devices",
                               "tray",    "aiTools",    "privacy",       "feedback"};
    for (const QString &section : sections) {
        controller->navigation()->selectRaw(section);
        QCoreApplication::processEvents();
        ASSERT_EQ(controller->navigation()->selectionName(), section);
        const QStringList problems = unnamedControls(window->rootObject());
        EXPECT_TRUE(problems.isEmpty()) << section.toStdString() << ":\n  "
                                        << problems.join(QStringLiteral("\n  ")).toStdString();
    }
}

// The cards of the notch, staged one by one as the front card group stages them: their buttons,
// chips and fields all have a role and a name.
TEST(CardControlNames, EveryCardsControlsHaveARoleAndAName)
{
    struct Case
    {
        const char *view;
        NotchNotification card;
    };
    const QList<Case> cases{
        {"NotificationCard", message()},
        {"NotificationCard", message([](NotchNotification &n) {
             n.reply = ReplyTarget{ReplyTarget::WhatsAppChat{QStringLiteral("Anna Rossi")}, QStringLiteral("Anna Rossi"),
                                   false};
         })},
        {"NotificationCard", message([](NotchNotification &n) {
             n.invite = EventInvite{QStringLiteral("Revisione"), Date(), false};
         })},
        {"CallCard", message([](NotchNotification &n) {
             n.call = IncomingCall{QUuid::createUuid(), {}, QStringLiteral("Anna"), QString(), false, std::nullopt};
         })},
        {"MediaCard", message()},
        {"MeetingCard", message()},
        {"AIAskCard", message()},
        {"PomodoroCard", message()},
        {"PomodoroSetupCard", message()},
        {"TrayCard", message()},
        {"MissedListCard", message()},
        {"MessageCard", message()},
        {"FeedbackSentCard", message()},
        {"UpdateCelebrationCard", message()},
        {"ConnectionCard", message()},
        {"PhoneCard", message()},
        {"MacBatteryCard", message()},
        {"AIUsageCard", message()},
        {"DeviceCard", message()},
    };
    for (const Case &c : cases) {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        CardRender render;
        render.setBlobWidth(420);
        CardViewStage stage(engine, QString::fromLatin1(c.view), c.card, &render, QSizeF(420, 180), 28);
        if (!stage.view()) {
            ADD_FAILURE() << c.view << " was not staged: " << stage.error().toStdString();
            continue;
        }
        QCoreApplication::processEvents();
        const QStringList problems = unnamedControls(stage.item());
        EXPECT_TRUE(problems.isEmpty()) << c.view << ":\n  " << problems.join(QStringLiteral("\n  ")).toStdString();
    }
}
