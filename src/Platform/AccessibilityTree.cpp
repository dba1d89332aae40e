#include "Platform/AccessibilityTree.h"

#include "Platform/AtspiAccessibilityTree.h"
#include "Support/Scheduler.h"

#include <QDBusConnection>

namespace {
AccessibilityTree *s_accessibilityTreeOverride = nullptr;
}

AccessibilityTree &AccessibilityTree::shared()
{
    if (s_accessibilityTreeOverride)
        return *s_accessibilityTreeOverride;
    // Never destroyed: its bus connection must not be torn down after the application object.
    static AccessibilityTree *tree = new AtspiAccessibilityTree(Scheduler::shared().clock(), QDBusConnection::sessionBus());
    return *tree;
}

void AccessibilityTree::setShared(AccessibilityTree *tree)
{
    s_accessibilityTreeOverride = tree;
}

void AccessibilityTree::readInBackground(const ElementsRead &read, const ElementsReadDone &done)
{
    done(read(*this));
}
