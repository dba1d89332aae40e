#pragma once

#include <QByteArray>
#include <QString>

// The system's preferences service (cfprefsd on macOS), which caches every preference domain:
// a key of another program's domain is set through it, so that its cache and the file agree.
// Linux has no such service: the implementation for this OS does nothing, and a caller that
// reads the file back sees no change and writes the file itself.
//
// Main thread; the chosen service lives for the whole process.
class SystemPreferences
{
public:
    virtual ~SystemPreferences() = default;

    // The service for this OS unless replaced.
    static SystemPreferences &shared();
    // Tests install their own; nullptr restores the default.
    static void setShared(SystemPreferences *preferences);

    // Sets `key` of the domain (a preference file's full path without ".plist") to the value
    // that `propertyList` (a binary property list) holds, and synchronizes the domain.
    virtual void setValue(const QString &domain, const QString &key, const QByteArray &propertyList) = 0;
};
