// The shared private-bus fixture of the Platform tests, built into this test executable too.
#include "Platform/PrivateBus.cpp"
