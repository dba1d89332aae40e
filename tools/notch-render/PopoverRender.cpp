#include "PopoverRender.h"

#include "App/MenuPopover.h"
#include "App/OnboardingPresenter.h"
#include "App/UpdateChecking.h"
#include "Controller/NotchController.h"
#include "Notch/Views/ViewSnapshot.h"
#include "Settings/SettingsPalette.h"
#include "Support/Defaults.h"
#include "Support/VirtualScheduler.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <memory>

namespace PopoverRender {

namespace {

// Hovers the row by sending the pointer over it, as a person would.
void hoverRow(QQuickItem *root, const QString &rowId)
{
    const QString wanted = QStringLiteral("row_") + rowId;
    QList<QQuickItem *> items{root};
    while (!items.isEmpty()) {
        QQuickItem *item = items.takeFirst();
        if (item->objectName() == wanted) {
            item->setProperty("forcedHover", true);
            return;
        }
        items << item->childItems();
    }
}

} // namespace

QImage popover(QQmlEngine &engine, const QString &state, const QString &appearance, const QString &hover,
               double scale, QString *error)
{
    SettingsPalette::shared().setAppearance(appearance);
    QTemporaryDir folder;
    Defaults defaults(folder.filePath(QStringLiteral("defaults.json")));
    Defaults::setShared(&defaults);
    defaults.set(Onboarding::completedKey, state == QLatin1String("done"));
    VirtualScheduler scheduler;
    Scheduler::setShared(&scheduler);

    QImage image;
    {
        NotchController controller(NotchControllerSources::createDefault(scheduler), scheduler, &defaults);
        NoUpdateChecker updates(&defaults);
        MenuPopover::Services services;
        services.defaults = &defaults;
        services.scheduler = &scheduler;
        services.updates = &updates;
        MenuPopover model(controller, services);

        QQmlComponent component(&engine);
        component.setData("import Quillanthor\nMenuPopoverView { live: false }",
                          QUrl(QStringLiteral("qrc:/notch-render/Popover.qml")));
        std::unique_ptr<QObject> object(component.createWithInitialProperties(
            {{QStringLiteral("popover"), QVariant::fromValue<QObject *>(&model)}}));
        auto *item = qobject_cast<QQuickItem *>(object.get());
        if (!item) {
            *error = component.errorString().trimmed();
        } else {
            if (!hover.isEmpty())
                hoverRow(item, hover);
            image = ViewSnapshot::render(item, QSize(int(item->width()), int(item->height())), scale);
        }
    }
    Scheduler::setShared(nullptr);
    Defaults::setShared(nullptr);
    return image;
}

QImage wavingHand(QQmlEngine &engine, double seconds, double scale, QString *error)
{
    QQmlComponent component(&engine);
    component.setData("import Quillanthor\nWavingHand { live: false; size: 48 }",
                      QUrl(QStringLiteral("qrc:/notch-render/WavingHand.qml")));
    std::unique_ptr<QObject> object(
        component.createWithInitialProperties({{QStringLiteral("stillTime"), seconds}}));
    auto *item = qobject_cast<QQuickItem *>(object.get());
    if (!item) {
        *error = component.errorString().trimmed();
        return {};
    }
    return ViewSnapshot::render(item, QSize(80, 80), scale);
}

} // namespace PopoverRender
