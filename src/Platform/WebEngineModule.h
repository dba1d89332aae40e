#pragma once

#include <QString>

// Qt WebEngine (Chromium) lives in a module of its own among the program's companions, loaded the first
// time a web session is switched on: until then the application carries none of it. The web
// sessions' stand-ins (DeferredAIWebSession, DeferredPageMaker) ask here for the module's makers;
// when it is missing or does not load, the sessions report themselves unavailable.
namespace WebEngineModule {

// Before the application object exists: what a late start of the web engine needs. The OpenGL
// context its pages share is made when the module first loads.
void prepare();

// The module's file, among the program's companions (Support/InstallLayout) unless set (tests: an earlier attempt
// that did not load is forgotten, so the next lookup tries the new file).
QString path();
void setPath(const QString &file);

// An `extern "C"` function of the module, loading it once; nullptr when the module is missing,
// fails to load or lacks the function (said once in the log).
QFunctionPointer entry(const char *name);

// Every module answers its version here, which must be the application's.
using VersionFunction = const char *(*)();
inline constexpr const char *versionName = "quillanthorWebEngineModuleVersion";
bool isLoaded();

} // namespace WebEngineModule
