/*
 * Opens a library through dlopen, resolves names through dlsym and records each name not found.
 */
#include "Support/SharedLibrary.h"

#include <dlfcn.h>

SharedLibrary::SharedLibrary(const char *name, Opening opening)
{
    // RTLD_NOW resolves all symbols at load; RTLD_NOLOAD only finds a loaded library.
    const int flags = RTLD_NOW | RTLD_LOCAL | (opening == Opening::IfAlreadyLoaded ? RTLD_NOLOAD : 0);
    m_handle = dlopen(name, flags);
    if (!m_handle) {
        const char *why = dlerror();
        // dlerror() may have no message, so a fallback naming the library is used.
        m_error = why ? QString::fromLocal8Bit(why) : QStringLiteral("%1 is not loaded").arg(QLatin1String(name));
    }
}

void *SharedLibrary::symbol(const char *name)
{
    void *found = m_handle ? dlsym(m_handle, name) : nullptr;
    if (!found)
        m_missing.append(QLatin1String(name));
    return found;
}
