#include "Notch/Views/CardViewStage.h"

#include "Notch/Views/CardLayout.h"
#include "Notch/Views/CardRender.h"
#include "Notch/Views/FrontCardSwitch.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

CardViewStage::CardViewStage(QQmlEngine &engine, const QString &viewName, const NotchNotification &card,
                             CardRender *render, QSizeF size, double cornerRadius)
{
    QUrl url;
    if (const std::optional<FrontCardSwitch::View> view = FrontCardSwitch::viewNamed(viewName)) {
        url = FrontCardSwitch::viewUrl(*view);
        m_layout.reset(FrontCardSwitch::makeLayout(*view, nullptr));
    } else if (viewName == QLatin1String("NeutralCard")) {
        url = FrontCardSwitch::neutralViewUrl();
        m_layout = std::make_unique<CardLayout>();
    }
    if (url.isEmpty()) {
        m_error = QStringLiteral("no card view named %1 in this build").arg(viewName);
        return;
    }
    m_layout->setRender(render);
    m_layout->setCard(card);

    QQmlComponent backdrop(&engine);
    backdrop.setData(
        QStringLiteral("import QtQuick\nRectangle { color: \"black\"; radius: %1 }").arg(cornerRadius).toUtf8(),
        QUrl(QStringLiteral("qrc:/CardViewStage.qml")));
    m_item.reset(qobject_cast<QQuickItem *>(backdrop.create()));
    if (!m_item) {
        m_error = backdrop.errorString().trimmed();
        return;
    }
    m_item->setSize(size);

    QQmlComponent component(&engine, url);
    // Qt 6.4 crashes creating a component that failed to compile: report its errors instead.
    if (component.isError()) {
        m_error = component.errorString().trimmed();
        m_item.reset();
        return;
    }
    const QVariantMap contract = {
        {QStringLiteral("card"), QVariant::fromValue(card)},
        {QStringLiteral("render"), QVariant::fromValue(static_cast<QObject *>(render))},
        {QStringLiteral("layout"), QVariant::fromValue(static_cast<QObject *>(m_layout.get()))},
    };
    auto *view = qobject_cast<QQuickItem *>(component.createWithInitialProperties(contract));
    if (!view) {
        m_error = component.errorString().trimmed();
        m_item.reset();
        return;
    }
    m_view = view;
    view->setParent(m_item.get());
    view->setParentItem(m_item.get());
    view->setSize(size);
}

CardViewStage::~CardViewStage()
{
    // The view reads its layout until it is gone.
    m_item.reset();
}

void CardViewStage::setCard(const NotchNotification &card)
{
    if (m_layout)
        m_layout->setCard(card);
    if (m_view)
        m_view->setProperty("card", QVariant::fromValue(card));
}
