#pragma once

#include <QString>

// The language the application speaks to this user: the first of the user's interface languages
// that the application is translated into ("it", "en", "fr", "es"), or "it" when none is.
// Date formatters of user-visible texts take their locale from it.
QString preferredLanguageCode();
