// The accessibility bus fixture of the platform tests, built into this test program too.
#include "Platform/Atspi/PrivateAccessibilityBus.cpp"
