#pragma once

#include "AI/Usage/AIWebSession.h"
#include "Records/AITool.h"

#include <QString>

#include <functional>
#include <memory>

class MessengerPageMaker;

// Qt WebEngine (Chromium) lives in a module of its own beside the application, loaded the first
// time a web session is switched on: until then the application carries none of it. The makers
// installed here stand in for the module's and load it on first use; when it is missing or does
// not load, the sessions report themselves unavailable.
namespace WebEngineModule {

// What the module hands over once loaded.
struct Makers
{
    std::function<std::unique_ptr<AIWebSession>(AITool)> aiSession;
    // Lives as long as the process.
    std::function<MessengerPageMaker *()> messengerPages;
};

// The module's entry point, `extern "C"` so it is found by this name.
using Entry = void (*)(Makers &);
inline constexpr const char *entryName = "quillanthorWebEngineMakers";

// Before the application object exists: what a late start of the web engine needs (shared
// OpenGL contexts), and installMakers().
void prepare();
// The standing-in makers for the usage monitors and the web messengers.
void installMakers();
// A usage monitor's web session as the installed maker makes it: the module's once loaded, the
// unavailable one when it does not load; nullptr where the engine would be refused.
std::unique_ptr<AIWebSession> makeAISession(AITool tool);

// The module's file, beside the application's program unless set (tests: an earlier attempt
// that did not load is forgotten, so the next load() tries the new file).
QString path();
void setPath(const QString &file);

// The module's makers, loading it once; nullptr (logged once) when it is missing or fails.
const Makers *load();
bool isLoaded();

} // namespace WebEngineModule
