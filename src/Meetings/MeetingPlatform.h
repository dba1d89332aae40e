#pragma once

class AccessibilitySwitch;
class AccessibilityTree;
class AppCatalog;
class Defaults;
class KeyPoster;
class MicrophoneUsers;
class Scheduler;
class UrlOpener;
class WindowList;
class Workspace;

// The system facilities the meeting monitor works through. system() gives the process-wide
// ones; tests build one of fakes. Each must outlive the objects that use it.
struct MeetingPlatform
{
    AccessibilityTree &accessibility;
    Workspace &workspace;
    KeyPoster &keys;
    WindowList &windows;
    MicrophoneUsers &microphone;
    AppCatalog &catalog;
    Defaults &defaults;
    Scheduler &scheduler;
    // The desktop's accessibility switch, which explains a button not found; none in most tests.
    AccessibilitySwitch *accessibilitySwitch = nullptr;

    static MeetingPlatform system();
    // The system's facilities with waits and time from `scheduler`.
    static MeetingPlatform system(Scheduler &scheduler);
};
