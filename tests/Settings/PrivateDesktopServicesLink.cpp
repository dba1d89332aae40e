// The private accessibility bus (with the session bus it runs on) and the private Evolution Data
// Server of the platform tests, built into this test program too.
#include "Platform/PrivateBus.cpp"
#include "Platform/Atspi/PrivateAccessibilityBus.cpp"
#include "Platform/Calendars/PrivateEds.cpp"
