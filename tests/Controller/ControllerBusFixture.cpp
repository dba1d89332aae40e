// The Platform tests' private-bus fixture, built into this test executable too.
#include "Platform/PrivateBus.cpp"
