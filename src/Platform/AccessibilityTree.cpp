#include "Platform/AccessibilityTree.h"

namespace {
AccessibilityTree *s_override = nullptr;
}

AccessibilityTree &AccessibilityTree::shared()
{
    if (s_override)
        return *s_override;
    static UnavailableAccessibilityTree tree;
    return tree;
}

void AccessibilityTree::setShared(AccessibilityTree *tree)
{
    s_override = tree;
}
