#pragma once

#include <QString>

class PrivateBus;

// The first line the MPRIS adapter streams about a player on `bus` (its "type" line), or empty
// when none came in time; `errors`, when given, receives what the adapter wrote to its errors.
QString firstMprisStreamLine(const PrivateBus &bus, QString *errors = nullptr);
