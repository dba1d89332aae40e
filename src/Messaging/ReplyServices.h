#pragma once

#include <QString>
#include <optional>

class AccessibilityTree;
class Defaults;
class KeyPoster;
class Scheduler;
class WebMessenger;
class Workspace;

// What the reply senders and the WhatsApp driver use of the system. A null pointer means the
// process's shared one at each use; the two web sessions have no shared one, so a null session
// answers as a session that is switched off. Not owned; main thread.
struct ReplyServices
{
    Scheduler *scheduler = nullptr;
    Workspace *workspace = nullptr;
    AccessibilityTree *accessibility = nullptr;
    KeyPoster *keys = nullptr;
    Defaults *defaults = nullptr;
    WebMessenger *whatsAppWeb = nullptr;
    WebMessenger *telegramWeb = nullptr;
    // This program's own bundle identifier; none here.
    std::optional<QString> ownBundleIdentifier;

    Scheduler &clock() const;
    Workspace &apps() const;
    AccessibilityTree &tree() const;
    KeyPoster &keyPoster() const;
    Defaults &settings() const;
};
