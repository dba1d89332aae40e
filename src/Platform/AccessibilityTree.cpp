#include "Platform/AccessibilityTree.h"

namespace {
AccessibilityTree *s_accessibilityTreeOverride = nullptr;
}

AccessibilityTree &AccessibilityTree::shared()
{
    if (s_accessibilityTreeOverride)
        return *s_accessibilityTreeOverride;
    static UnavailableAccessibilityTree tree;
    return tree;
}

void AccessibilityTree::setShared(AccessibilityTree *tree)
{
    s_accessibilityTreeOverride = tree;
}
