#include "Platform/AtspiAccessibilityTree.h"

#include "Platform/AtspiRoles.h"

// Acting on other applications' elements: setting what the bus lets be set, and their actions.

int AtspiAccessibilityTree::answer(const std::optional<QDBusMessage> &reply)
{
    const std::optional<QVariant> done = AtspiBus::firstArgument(reply);
    if (!done)
        return AXError::cannotComplete;
    return done->toBool() ? AXError::success : AXError::failure;
}

int AtspiAccessibilityTree::setAttribute(const AXElement &element, const QString &name, const AXValue &value)
{
    if (!m_bus->isReachable())
        return m_unavailable.setAttribute(element, name, value);
    forgetSnapshot();
    if (name == QLatin1String("AXManualAccessibility")) {
        // Electron's switch for its tree has no bus counterpart: the user starts such
        // applications with their accessibility on.
        if (!m_toldManualAccessibility) {
            m_toldManualAccessibility = true;
            qCInfo(lcAtspiBus) << "Chromium and Electron applications show their controls only when started with "
                                  "--force-renderer-accessibility or with the desktop's screen reader on";
        }
        return AXError::attributeUnsupported;
    }
    const std::optional<Target> target = resolve(element);
    if (!target)
        return AXError::invalidElement;
    const AtspiObject &object = target->object;
    const QString *textValue = std::get_if<QString>(&value);
    if (name == QLatin1String("AXFocused") && std::get_if<double>(&value) && std::get<double>(value) != 0)
        return answer(m_bus->call(object, AtspiInterface::component, QStringLiteral("GrabFocus")));
    if (name == QLatin1String("AXValue") && textValue)
        return answer(m_bus->call(object, AtspiInterface::editableText, QStringLiteral("SetTextContents"), {*textValue}));
    if (name == QLatin1String("AXSelectedText") && textValue) {
        const std::optional<QVariant> caret = m_bus->property(object, AtspiInterface::text, QStringLiteral("CaretOffset"));
        const qint32 at = caret ? qMax(0, caret->toInt()) : 0;
        return answer(m_bus->call(object, AtspiInterface::editableText, QStringLiteral("InsertText"),
                                  {at, *textValue, qint32(textValue->size())}));
    }
    if (name == QLatin1String("AXPosition") && std::get_if<QPointF>(&value)) {
        const QPointF point = std::get<QPointF>(value);
        return answer(m_bus->call(object, AtspiInterface::component, QStringLiteral("SetPosition"),
                                  {qint32(point.x()), qint32(point.y()), AtspiInterface::screenCoordinates}));
    }
    return AXError::attributeUnsupported;
}

int AtspiAccessibilityTree::performAction(const AXElement &element, const QString &action)
{
    if (!m_bus->isReachable())
        return m_unavailable.performAction(element, action);
    forgetSnapshot();
    const std::optional<Target> target = resolve(element);
    if (!target)
        return AXError::invalidElement;
    const std::optional<QList<QStringList>> available = actions(target->object);
    if (!available)
        return AXError::cannotComplete;
    qsizetype chosen = -1;
    if (action == QLatin1String("AXPress")) {
        // The most telling press-like action, whatever order the toolkit lists them in.
        for (const QString &wanted : AtspiRoles::pressActions()) {
            for (qsizetype i = 0; i < available->size() && chosen < 0; ++i) {
                if (available->at(i).value(0).trimmed().toLower() == wanted)
                    chosen = i;
            }
        }
    } else {
        for (qsizetype i = 0; i < available->size() && chosen < 0; ++i) {
            if (AtspiRoles::actionName(available->at(i).value(0)) == action)
                chosen = i;
        }
    }
    if (chosen < 0)
        return AXError::actionUnsupported;
    return answer(m_bus->call(target->object, AtspiInterface::action, QStringLiteral("DoAction"), {qint32(chosen)}));
}

QStringList AtspiAccessibilityTree::actionNames(const AXElement &element)
{
    if (!m_bus->isReachable())
        return m_unavailable.actionNames(element);
    const std::optional<Target> target = resolve(element);
    if (!target)
        return {};
    QStringList names;
    for (const QStringList &entry : actions(target->object).value_or(QList<QStringList>())) {
        const QString name = AtspiRoles::actionName(entry.value(0));
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}
