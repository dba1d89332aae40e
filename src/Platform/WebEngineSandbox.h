#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Chromium, inside Qt WebEngine, refuses to start its sandboxed helper processes for the root user
// and ends the whole process when asked to. Before anything of the web engine starts, the web
// sessions ask here whether it would be refused, and report themselves unavailable instead.
// The sandbox is never switched off here: a user who wants the web sessions as root sets
// QTWEBENGINE_DISABLE_SANDBOX (or passes --no-sandbox) knowingly.
namespace WebEngineSandbox {

struct Environment
{
    bool root = false;
    bool disableSandboxSet = false; // QTWEBENGINE_DISABLE_SANDBOX is set, to any value
    QByteArray chromiumFlags;       // QTWEBENGINE_CHROMIUM_FLAGS
    QStringList arguments;          // the process's command line (Qt hands it to Chromium)
};

// This process: its effective user, environment and arguments.
Environment current();

// The Italian text that says why the web sessions cannot start, or nothing when they can.
std::optional<QString> refusal(const Environment &environment);

// Called by the programs that carry the web engine (the application, before its web engine
// module is loaded): without a web engine there is nothing to refuse.
void markLinked();

// refusal(current()) in a program that carries the web engine, worked out once (after the
// application object exists) and logged once; nothing in other programs.
std::optional<QString> refusal();

} // namespace WebEngineSandbox
