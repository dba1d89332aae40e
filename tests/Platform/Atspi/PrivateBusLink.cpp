// The private dbus-daemon fixture of the platform tests, built into this test program too.
#include "Platform/PrivateBus.cpp"
