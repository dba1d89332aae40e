/*
 * Serves macOS-style accessibility attributes ("AXRole", "AXChildren", …) by asking AT-SPI over
 * D-Bus. An AXElement carries an id that m_elements interns from an AT-SPI object reference or
 * from an application key holding a pid; resolve() turns the id back into the object to call.
 * Answers are memoised per id in Snapshots that expire after snapshotSeconds, and children() fills
 * those memos for whole batches of children with overlapping asynchronous calls. readInBackground
 * hands reads to a worker thread with its own tree on the same bus address, then maps the
 * references it returns back into elements of this tree.
 */
#include "Platform/AtspiAccessibilityTree.h"

#include "Platform/AtspiRoles.h"
#include "Platform/AtspiTreeWorker.h"
#include "Support/Clock.h"

#include <QCoreApplication>
#include <QDBusVariant>
#include <QLoggingCategory>

namespace {
using AtspiRoles::ValueKind;
namespace State = AtspiRoles::State;

// Turns a missing answer into a missing attribute, and otherwise wraps the value in AXValue.
template <typename T> std::optional<AXValue> asAXValue(const std::optional<T> &value)
{
    if (!value)
        return std::nullopt;
    return AXValue(*value);
}
} // namespace

// The bus is built on the given session connection, so reads go through this thread unless
// readInBackground hands them to a worker.
AtspiAccessibilityTree::AtspiAccessibilityTree(Clock &clock, QDBusConnection sessionBus)
    : m_clock(clock), m_bus(std::make_unique<AtspiBus>(clock, std::move(sessionBus)))
{
}

// `readsHere` set means readInBackground runs reads in place rather than on a worker thread.
AtspiAccessibilityTree::AtspiAccessibilityTree(Clock &clock, std::unique_ptr<AtspiBus> bus, bool readsHere)
    : m_clock(clock), m_bus(std::move(bus)), m_readsHere(readsHere)
{
}

// Builds the tree a worker thread uses: it has its own bus at the same address and reads in place,
// so it never starts a worker of its own.
std::unique_ptr<AtspiAccessibilityTree> AtspiAccessibilityTree::forWorkerThread(Clock &clock, const QString &busAddress)
{
    return std::unique_ptr<AtspiAccessibilityTree>(
        new AtspiAccessibilityTree(clock, AtspiBus::atAddress(clock, busAddress), true));
}

AtspiAccessibilityTree::~AtspiAccessibilityTree() = default;

bool AtspiAccessibilityTree::isTrusted() const
{
    // Being able to reach the accessibility bus is the only permission this platform has to give.
    return m_bus->isReachable();
}

AXElement AtspiAccessibilityTree::application(qint32 pid)
{
    // Only the pid is interned here. resolve() finds the application's AT-SPI object later, the
    // first time the element is read.
    return AXElement(this, m_elements.intern(AtspiElementTable::applicationKey(pid)));
}

std::optional<AtspiObject> AtspiAccessibilityTree::objectReference(const AXElement &element)
{
    if (element.tree() != this)
        return std::nullopt;
    return m_elements.find(element.id());
}

void AtspiAccessibilityTree::readInBackground(const ElementsRead &read, const ElementsReadDone &done)
{
    // Without a bus there is nothing to read on another thread, and a tree that reads in place
    // must not start a worker of its own.
    if (m_readsHere || !m_bus->isReachable()) {
        AccessibilityTree::readInBackground(read, done);
        return;
    }
    // The worker is made on the first background read and reused for every later one.
    if (!m_worker)
        m_worker = std::make_unique<AtspiTreeWorker>();
    // The worker answers with object references, not elements. Each one is interned here, and a
    // reference it could not read becomes a null element, so `elements` keeps the same positions
    // as the read's results.
    m_worker->run(m_bus->address(), read, [this, done](const QList<std::optional<AtspiObject>> &objects) {
        QList<AXElement> elements;
        elements.reserve(objects.size());
        for (const std::optional<AtspiObject> &object : objects)
            elements.append(object ? elementForReference(*object) : AXElement());
        done(elements);
    });
}

AXElement AtspiAccessibilityTree::elementFor(const AtspiObject &object)
{
    return AXElement(this, m_elements.intern(object));
}

AtspiObject AtspiAccessibilityTree::applicationObject(qint32 pid)
{
    // A pid of zero or less, or this process's own pid, is never looked up and gives a null
    // object.
    if (pid <= 0 || pid == qint32(QCoreApplication::applicationPid()))
        return {};
    // A linear scan that asks the bus for each application's process in turn; the result is
    // memoised by resolve().
    for (const AtspiObject &candidate : m_bus->applications()) {
        if (m_bus->processOf(candidate.service) == pid)
            return candidate;
    }
    return {};
}

std::optional<AtspiAccessibilityTree::Target> AtspiAccessibilityTree::resolve(const AXElement &element)
{
    if (element.tree() != this)
        return std::nullopt;
    const std::optional<AtspiObject> object = m_elements.find(element.id());
    if (!object)
        return std::nullopt;
    // Ordinary objects carry their bus name. An empty service marks an application key, and its
    // path holds the pid.
    if (!object->service.isEmpty())
        return Target{*object, false};
    Snapshot &memo = snapshot(element.id());
    const QString key = QStringLiteral("application");
    // A failed search is memoised too (as an empty entry), so a pid with no accessible application
    // is not scanned for again until the snapshot goes stale.
    if (!memo.properties.contains(key)) {
        const AtspiObject found = applicationObject(object->path.toInt());
        memo.properties.insert(
            key, found.isNull() ? std::nullopt : std::optional<QVariant>(QStringList{found.service, found.path}));
    }
    const std::optional<QVariant> found = memo.properties.value(key);
    if (!found)
        return std::nullopt;
    const QStringList parts = found->toStringList();
    // The found object comes back as a service and path pair, and `true` marks it as an
    // application, so attribute() asks applicationAttribute first.
    return Target{AtspiObject{parts.value(0), parts.value(1)}, true};
}

AtspiAccessibilityTree::Snapshot &AtspiAccessibilityTree::snapshot(quint64 id)
{
    const double now = m_clock.uptime();
    // A memo goes stale after snapshotSeconds, or when the clock reads earlier than when the memo
    // was taken, so a clock that jumps back cannot keep an old memo alive.
    auto isStale = [now](const Snapshot &memo) { return now - memo.takenAt > snapshotSeconds || now < memo.takenAt; };
    auto found = m_snapshots.find(id);
    if (found != m_snapshots.end() && !isStale(*found))
        return *found;
    // When the table is full, stale memos are dropped first. If all of them are fresh, the whole
    // table is cleared rather than let it grow past maxSnapshots.
    if (m_snapshots.size() >= maxSnapshots) {
        m_snapshots.removeIf([&isStale](const auto &entry) { return isStale(entry.value()); });
        if (m_snapshots.size() >= maxSnapshots)
            m_snapshots.clear();
    }
    Snapshot fresh;
    fresh.id = id;
    fresh.takenAt = now;
    // Inserting under the same id replaces a stale memo, so cached answers are refetched from then
    // on.
    return m_snapshots.insert(id, fresh).value();
}

std::optional<QString> AtspiAccessibilityTree::roleName(const AXElement &element, const AtspiObject &object)
{
    Snapshot &memo = snapshot(element.id());
    if (!memo.roleName) {
        const std::optional<QVariant> name =
            AtspiBus::firstArgument(m_bus->call(object, AtspiInterface::accessible, QStringLiteral("GetRoleName")));
        // A failed or non-string answer is not memoised, so the next read asks again.
        if (!name || name->userType() != QMetaType::QString)
            return std::nullopt;
        memo.roleName = name->toString();
    }
    return memo.roleName;
}

std::optional<QList<quint32>> AtspiAccessibilityTree::states(const AXElement &element, const AtspiObject &object)
{
    Snapshot &memo = snapshot(element.id());
    if (!memo.states) {
        const std::optional<QVariant> words =
            AtspiBus::firstArgument(m_bus->call(object, AtspiInterface::accessible, QStringLiteral("GetState")));
        if (!words)
            return std::nullopt;
        // Stored as the raw state words; hasState() picks single bits out of them.
        memo.states = AtspiBus::unsignedList(*words);
    }
    return memo.states;
}

std::optional<QVariant> AtspiAccessibilityTree::accessibleProperty(const AXElement &element, const AtspiObject &object,
                                                                   const QString &name)
{
    Snapshot &memo = snapshot(element.id());
    // Misses are memoised as well, because `contains` and not the value decides, so a property the
    // object lacks costs one call per snapshot.
    if (!memo.properties.contains(name))
        memo.properties.insert(name, m_bus->property(object, AtspiInterface::accessible, name));
    return memo.properties.value(name);
}

std::optional<QHash<QString, QString>> AtspiAccessibilityTree::objectAttributes(const AXElement &element,
                                                                                const AtspiObject &object)
{
    Snapshot &memo = snapshot(element.id());
    if (!memo.attributes) {
        const std::optional<QVariant> map =
            AtspiBus::firstArgument(m_bus->call(object, AtspiInterface::accessible, QStringLiteral("GetAttributes")));
        memo.attributes = map ? AtspiBus::textMap(*map) : std::nullopt;
    }
    return *memo.attributes;
}

std::optional<QList<qint32>> AtspiAccessibilityTree::extents(const AXElement &element, const AtspiObject &object)
{
    Snapshot &memo = snapshot(element.id());
    if (!memo.extents) {
        const std::optional<QVariant> box = AtspiBus::firstArgument(
            m_bus->call(object, AtspiInterface::component, QStringLiteral("GetExtents"), {AtspiInterface::screenCoordinates}));
        memo.extents = box ? AtspiBus::integers(*box, 4) : std::nullopt;
    }
    return *memo.extents;
}

std::optional<QString> AtspiAccessibilityTree::text(const AXElement &element, const AtspiObject &object,
                                                    const QString &property)
{
    const std::optional<QVariant> value = accessibleProperty(element, object, property);
    if (!value || value->userType() != QMetaType::QString)
        return std::nullopt;
    // Only string properties count. Control characters are stripped before the text goes out as an
    // attribute.
    return AtspiRoles::withoutControlCharacters(value->toString());
}

std::optional<AXValue> AtspiAccessibilityTree::attribute(const AXElement &element, const QString &name)
{
    if (!m_bus->isReachable())
        return m_unavailable.attribute(element, name);
    const std::optional<Target> target = resolve(element);
    if (!target)
        return std::nullopt;
    // An application first gets the application-only attributes; any other name falls through to
    // the ordinary element attributes of its AT-SPI object.
    if (target->application) {
        if (std::optional<AXValue> value = applicationAttribute(element, target->object, name))
            return value;
    }
    return elementAttribute(element, target->object, name);
}

std::optional<AXValue> AtspiAccessibilityTree::applicationAttribute(const AXElement &element, const AtspiObject &object,
                                                                    const QString &name)
{
    if (name == QLatin1String("AXRole"))
        return AXValue(QStringLiteral("AXApplication"));
    // An application's windows are simply its children.
    if (name == QLatin1String("AXWindows")) {
        const std::optional<QList<AXElement>> all = children(element, object);
        if (!all)
            return std::nullopt;
        return AXValue(*all);
    }
    // The focused window is only an active one. The main window falls back to the first readable
    // window when none is active.
    if (name == QLatin1String("AXFocusedWindow"))
        return AXValue(windowWithState(element, object, false));
    if (name == QLatin1String("AXMainWindow"))
        return AXValue(windowWithState(element, object, true));
    if (name == QLatin1String("AXMenuBar")) {
        const AXElement bar = findBelow(element, [this](const AXElement &candidate) {
            return attribute(candidate, QStringLiteral("AXRole"))
                == std::optional<AXValue>(QStringLiteral("AXMenuBar"));
        });
        return bar.isNull() ? std::nullopt : std::optional<AXValue>(bar);
    }
    // The focused control is searched for only below the focused window, so an application with no
    // active window reports none.
    if (name == QLatin1String("AXFocusedUIElement")) {
        const AXElement window = windowWithState(element, object, false);
        const AXElement focused = window.isNull() ? AXElement() : findBelow(window, [this](const AXElement &candidate) {
            const std::optional<Target> target = resolve(candidate);
            return target && stateValue(candidate, target->object, State::focused) == true;
        });
        return focused.isNull() ? std::nullopt : std::optional<AXValue>(focused);
    }
    return std::nullopt;
}

std::optional<AXValue> AtspiAccessibilityTree::elementAttribute(const AXElement &element, const AtspiObject &object,
                                                                const QString &name)
{
    if (name == QLatin1String("AXRole"))
        return role(element, object, false);
    if (name == QLatin1String("AXSubrole"))
        return role(element, object, true);
    if (name == QLatin1String("AXTitle"))
        return asAXValue(text(element, object, QStringLiteral("Name")));
    if (name == QLatin1String("AXDescription"))
        return asAXValue(text(element, object, QStringLiteral("Description")));
    if (name == QLatin1String("AXValue"))
        return value(element, object);
    if (name == QLatin1String("AXChildren"))
        return asAXValue(children(element, object));
    if (name == QLatin1String("AXParent")) {
        const std::optional<QVariant> parent = accessibleProperty(element, object, QStringLiteral("Parent"));
        const std::optional<AtspiObject> reference = parent ? AtspiBus::objectReference(*parent) : std::nullopt;
        if (!reference || reference->isNull())
            return std::nullopt;
        return AXValue(elementFor(*reference));
    }
    // GetExtents answers in screen coordinates as x, y, width, height. For example, (10, 20, 300,
    // 40) gives a position of (10, 20) and a size of 300 by 40.
    if (name == QLatin1String("AXPosition") || name == QLatin1String("AXSize")) {
        const std::optional<QList<qint32>> box = extents(element, object);
        if (!box)
            return std::nullopt;
        if (name == QLatin1String("AXPosition"))
            return AXValue(QPointF(box->at(0), box->at(1)));
        return AXValue(QSizeF(box->at(2), box->at(3)));
    }
    if (name == QLatin1String("AXDOMIdentifier") || name == QLatin1String("AXIdentifier"))
        return domIdentifier(element, object);
    if (name == QLatin1String("AXMenuItemCmdChar") || name == QLatin1String("AXMenuItemCmdModifiers")) {
        const std::optional<AtspiKeyCombination> keys = keyCombination(element, object);
        if (!keys)
            return std::nullopt;
        if (name == QLatin1String("AXMenuItemCmdChar"))
            return AXValue(keys->key);
        return AXValue(double(keys->modifiers));
    }
    // The web "class" attribute is split on spaces with empty parts dropped, so "btn  primary"
    // becomes ["btn", "primary"].
    if (name == QLatin1String("AXDOMClassList")) {
        const std::optional<QHash<QString, QString>> map = objectAttributes(element, object);
        if (!map || !map->contains(QStringLiteral("class")))
            return std::nullopt;
        return AXValue(AtspiRoles::withoutControlCharacters(map->value(QStringLiteral("class")))
                           .split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }
    if (name == QLatin1String("AXPlaceholderValue")) {
        const std::optional<QHash<QString, QString>> map = objectAttributes(element, object);
        if (!map || !map->contains(QStringLiteral("placeholder-text")))
            return std::nullopt;
        return AXValue(AtspiRoles::withoutControlCharacters(map->value(QStringLiteral("placeholder-text"))));
    }
    // Boolean attributes are read straight from the state words and answered as 1.0 or 0.0, the
    // way numeric AX booleans are.
    static const QHash<QString, int> stateAttributes = {
        {QStringLiteral("AXEnabled"), State::sensitive}, {QStringLiteral("AXFocused"), State::focused},
        {QStringLiteral("AXSelected"), State::selected}, {QStringLiteral("AXMinimized"), State::iconified},
        {QStringLiteral("AXMain"), State::active},
    };
    if (const auto state = stateAttributes.constFind(name); state != stateAttributes.constEnd()) {
        const std::optional<bool> on = stateValue(element, object, *state);
        return on ? std::optional<AXValue>(AXValue(*on ? 1.0 : 0.0)) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<AXValue> AtspiAccessibilityTree::role(const AXElement &element, const AtspiObject &object, bool subrole)
{
    const std::optional<QString> atspiRole = roleName(element, object);
    if (!atspiRole)
        return std::nullopt;
    AtspiRoles::Role mapped = AtspiRoles::fromRoleName(*atspiRole);
    // A push button that can stay down is a toggle, whatever the toolkit calls it.
    if (mapped.role == QLatin1String("AXButton") && stateValue(element, object, State::checkable) == true)
        mapped = AtspiRoles::fromRoleName(QStringLiteral("toggle button"));
    if (!subrole)
        return AXValue(mapped.role);
    // Roles with no subrole give no AXSubrole at all, rather than an empty string.
    if (mapped.subrole.isEmpty())
        return std::nullopt;
    return AXValue(mapped.subrole);
}

std::optional<AXValue> AtspiAccessibilityTree::value(const AXElement &element, const AtspiObject &object)
{
    const std::optional<QString> atspiRole = roleName(element, object);
    if (!atspiRole)
        return std::nullopt;
    ValueKind kind = AtspiRoles::fromRoleName(*atspiRole).value;
    // A checkable control whose role carries no value still reports a checked value.
    if (kind == ValueKind::none && stateValue(element, object, State::checkable) == true)
        kind = ValueKind::checked;
    switch (kind) {
    case ValueKind::checked: {
        const std::optional<QList<quint32>> words = states(element, object);
        if (!words)
            return std::nullopt;
        // Either the checked or the pressed bit counts as on, so toggle buttons that only report
        // pressed still read 1.0.
        const bool on = AtspiRoles::hasState(*words, State::checked) || AtspiRoles::hasState(*words, State::pressed);
        return AXValue(on ? 1.0 : 0.0);
    }
    case ValueKind::text: {
        const std::optional<QVariant> contents =
            AtspiBus::firstArgument(m_bus->call(object, AtspiInterface::text, QStringLiteral("GetText"), {qint32(0), qint32(-1)}));
        if (!contents || contents->userType() != QMetaType::QString)
            return std::nullopt;
        return AXValue(AtspiRoles::withoutControlCharacters(contents->toString()));
    }
    case ValueKind::name:
        return asAXValue(text(element, object, QStringLiteral("Name")));
    case ValueKind::number: {
        const std::optional<QVariant> current = m_bus->property(object, AtspiInterface::value, QStringLiteral("CurrentValue"));
        bool ok = false;
        // A missing value, or one that does not convert to a number, gives no value rather than 0.
        const double number = current ? current->toDouble(&ok) : 0;
        if (!ok)
            return std::nullopt;
        return AXValue(number);
    }
    case ValueKind::none:
        break;
    }
    return std::nullopt;
}

std::optional<AXValue> AtspiAccessibilityTree::domIdentifier(const AXElement &element, const AtspiObject &object)
{
    // Web content names its DOM id in the object attributes; toolkits give their own id.
    if (const std::optional<QHash<QString, QString>> map = objectAttributes(element, object)) {
        const QString id = AtspiRoles::withoutControlCharacters(map->value(QStringLiteral("id")));
        if (!id.isEmpty())
            return AXValue(id);
    }
    // The toolkit's own id is used only when web content gave no non-empty "id" attribute.
    const std::optional<QString> own = text(element, object, QStringLiteral("AccessibleId"));
    if (!own || own->isEmpty())
        return std::nullopt;
    return AXValue(*own);
}

std::optional<AtspiKeyCombination> AtspiAccessibilityTree::keyCombination(const AXElement &element,
                                                                        const AtspiObject &object)
{
    // As on the Mac only menu items have one: the walks that ask every control cost no calls.
    if (role(element, object, false) != std::optional<AXValue>(QStringLiteral("AXMenuItem")))
        return std::nullopt;
    // The memo holds an optional inside an optional, so "this item has no binding" is remembered
    // as well as a binding that was found.
    if (const std::optional<std::optional<AtspiKeyCombination>> &known = snapshot(element.id()).keys)
        return *known;
    const QList<QStringList> entries = actions(object).value_or(QList<QStringList>());
    std::optional<AtspiKeyCombination> found;
    // Only the first keyBindingActions actions are examined, and the loop stops at the first
    // binding that parses.
    for (qsizetype i = 0; i < qMin(entries.size(), keyBindingActions) && !found; ++i) {
        // The second field of an action entry is its key binding; a missing field gives an empty
        // string, which the index call below then tries to fill.
        QString binding = entries.at(i).value(1);
        // Qt leaves the list's binding empty and gives it only when asked by index.
        if (binding.isEmpty()) {
            const std::optional<QVariant> asked = AtspiBus::firstArgument(
                m_bus->call(object, AtspiInterface::action, QStringLiteral("GetKeyBinding"), {qint32(i)}));
            if (asked && asked->userType() == QMetaType::QString)
                binding = asked->toString();
        }
        found = AtspiKeyBinding::parse(binding);
    }
    // The snapshot is looked up again rather than held across the calls above, since those calls
    // can replace memos in the table.
    snapshot(element.id()).keys = found;
    return found;
}

std::optional<QList<AXElement>> AtspiAccessibilityTree::children(const AXElement &element, const AtspiObject &object)
{
    const std::optional<QVariant> count = accessibleProperty(element, object, QStringLiteral("ChildCount"));
    bool counted = false;
    const qint64 childCount = count ? count->toLongLong(&counted) : 0;
    // A known count of zero or less answers an empty list without another call. An unreadable
    // count falls through to GetChildren.
    if (counted && childCount <= 0)
        return QList<AXElement>();
    QList<AtspiObject> objects;
    // For very large containers, children are fetched one index at a time up to maxChildren,
    // stopping at the first index that gives no reference, so the whole list never has to come
    // across the bus.
    if (counted && childCount > maxChildren) {
        for (qint32 index = 0; index < maxChildren; ++index) {
            const std::optional<QVariant> child =
                AtspiBus::firstArgument(m_bus->call(object, AtspiInterface::accessible, QStringLiteral("GetChildAtIndex"), {index}));
            const std::optional<AtspiObject> reference = child ? AtspiBus::objectReference(*child) : std::nullopt;
            if (!reference)
                break;
            objects.append(*reference);
        }
    } else {
        const std::optional<QVariant> list =
            AtspiBus::firstArgument(m_bus->call(object, AtspiInterface::accessible, QStringLiteral("GetChildren")));
        const std::optional<QList<AtspiObject>> references = list ? AtspiBus::objectReferences(*list) : std::nullopt;
        if (!references)
            return std::nullopt;
        // Trimmed to the same cap, so both ways return at most maxChildren children.
        objects = references->mid(0, maxChildren);
    }
    QList<AXElement> elements;
    QList<AtspiObject> kept;
    elements.reserve(objects.size());
    // Null references are dropped; `kept` stays parallel to `elements` for prefetch.
    for (const AtspiObject &child : std::as_const(objects)) {
        if (child.isNull())
            continue;
        elements.append(elementFor(child));
        kept.append(child);
    }
    // Fills the new children's memos now, so a walk that goes on to read their roles, states,
    // counts and names finds them already cached.
    prefetch(elements, kept);
    return elements;
}

void AtspiAccessibilityTree::prefetch(const QList<AXElement> &elements, const QList<AtspiObject> &objects)
{
    struct Asked
    {
        quint64 id;
        std::optional<AtspiBus::PendingCall> role, state, count, name;
    };
    auto answerOf = [this](std::optional<AtspiBus::PendingCall> &pending) -> std::optional<QDBusMessage> {
        return pending ? m_bus->receive(*pending, false) : std::nullopt;
    };
    // Within each batch, every question is sent before any answer is awaited, so the round trips
    // overlap instead of adding up one by one.
    for (qsizetype first = 0; first < elements.size(); first += prefetchBatch) {
        QList<Asked> asked;
        for (qsizetype i = first; i < qMin(first + prefetchBatch, elements.size()); ++i) {
            // A child whose role is already memoised is skipped, and none of its four questions
            // are sent.
            if (snapshot(elements.at(i).id()).roleName)
                continue;
            const AtspiObject &object = objects.at(i);
            asked.append(Asked{elements.at(i).id(), m_bus->send(object, AtspiInterface::accessible, QStringLiteral("GetRoleName")),
                               m_bus->send(object, AtspiInterface::accessible, QStringLiteral("GetState")),
                               m_bus->sendPropertyRead(object, AtspiInterface::accessible, QStringLiteral("ChildCount")),
                               m_bus->sendPropertyRead(object, AtspiInterface::accessible, QStringLiteral("Name"))});
        }
        for (Asked &one : asked) {
            const std::optional<QVariant> role = AtspiBus::firstArgument(answerOf(one.role));
            const std::optional<QVariant> words = AtspiBus::firstArgument(answerOf(one.state));
            const std::optional<QVariant> count = AtspiBus::propertyValue(answerOf(one.count));
            const std::optional<QVariant> name = AtspiBus::propertyValue(answerOf(one.name));
            // A child whose answers did not all come is read one question at a time, if at all.
            if (!role || role->userType() != QMetaType::QString || !words || !count || !name)
                continue;
            // The four answers are stored together, so a memo holds either a full set of
            // prefetched answers or none of them.
            Snapshot &memo = snapshot(one.id);
            memo.roleName = role->toString();
            memo.states = AtspiBus::unsignedList(*words);
            memo.properties.insert(QStringLiteral("ChildCount"), count);
            memo.properties.insert(QStringLiteral("Name"), name);
        }
    }
}

std::optional<bool> AtspiAccessibilityTree::stateValue(const AXElement &element, const AtspiObject &object, int state)
{
    const std::optional<QList<quint32>> words = states(element, object);
    if (!words)
        return std::nullopt;
    return AtspiRoles::hasState(*words, state);
}

AXElement AtspiAccessibilityTree::windowWithState(const AXElement &application, const AtspiObject &object, bool orFirst)
{
    const QList<AXElement> windows = children(application, object).value_or(QList<AXElement>());
    AXElement first;
    for (const AXElement &window : windows) {
        // An application's children are its top-level windows, whatever role the toolkit gives
        // them (Qt calls a plain widget window a "filler").
        const std::optional<Target> target = resolve(window);
        if (!target)
            continue;
        // The first window whose state is active wins, in child order.
        if (stateValue(window, target->object, State::active) == true)
            return window;
        if (first.isNull())
            first = window;
    }
    return orFirst ? first : AXElement();
}

AXElement AtspiAccessibilityTree::findBelow(const AXElement &start,
                                            const std::function<bool(const AXElement &)> &matches)
{
    // Breadth first: menu bars and focused controls sit near the top far more often than deep.
    QList<std::pair<AXElement, int>> queue{{start, 0}};
    int budget = searchBudget;
    // The budget counts the elements visited, so a wide or deep tree ends the search after
    // searchBudget steps even when nothing matched.
    for (qsizetype next = 0; next < queue.size() && budget > 0; ++next, --budget) {
        const auto [element, depth] = queue.at(next);
        // The start element itself is never a match, only what lies below it.
        if (depth > 0 && matches(element))
            return element;
        // Elements at searchDepth are tested but their children are not read.
        if (depth >= searchDepth)
            continue;
        const std::optional<AXValue> list = attribute(element, QStringLiteral("AXChildren"));
        if (!list)
            continue;
        // AXChildren always comes back as a list of elements when it is present, so this std::get
        // holds.
        for (const AXElement &child : std::get<QList<AXElement>>(*list))
            queue.append({child, depth + 1});
    }
    return {};
}

std::optional<QList<QStringList>> AtspiAccessibilityTree::actions(const AtspiObject &object)
{
    const std::optional<QVariant> list =
        AtspiBus::firstArgument(m_bus->call(object, AtspiInterface::action, QStringLiteral("GetActions")));
    // Each action entry arrives as a list of strings; the second one is the binding that
    // keyCombination reads.
    return list ? AtspiBus::actionTriples(*list) : std::nullopt;
}
