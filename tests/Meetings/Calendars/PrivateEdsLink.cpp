// The private Evolution Data Server of the calendar tests, built into this test program too.
#include "Platform/Calendars/PrivateEds.cpp"
