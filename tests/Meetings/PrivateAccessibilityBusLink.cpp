// The accessibility bus fixture of the platform tests, with the private session bus it runs on,
// built into this test program too.
#include "Platform/PrivateBus.cpp"
#include "Platform/Atspi/PrivateAccessibilityBus.cpp"
