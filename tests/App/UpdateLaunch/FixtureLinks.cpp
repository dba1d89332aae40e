// The private dbus-daemon fixture of the platform tests and the launch tests' AT-SPI reader,
// built into this test program too.
#include "Platform/PrivateBus.cpp"
#include "App/Launch/OwnAccessibleTree.cpp"
