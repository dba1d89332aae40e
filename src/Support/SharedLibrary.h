#pragma once

#include <QString>
#include <QStringList>

// A library opened by name while running, for what only some runs need (a codec, a monitor
// protocol) or what another library already brought in. Its functions are taken into a table
// of typed pointers; the library stays loaded for the life of the process, since the table
// outlives any one use.
class SharedLibrary
{
public:
    enum class Opening {
        Load,          // load it if it is not loaded yet
        IfAlreadyLoaded // only find it among the libraries already loaded
    };

    explicit SharedLibrary(const char *name, Opening opening = Opening::Load);

    bool isOpen() const { return m_handle != nullptr; }
    // Why it could not be opened, as the loader says it.
    QString error() const { return m_error; }

    // Points `function` at the library's `name`, or at nothing; a name not found is kept for
    // `missing()`.
    template <typename Function>
    bool resolve(Function &function, const char *name)
    {
        function = reinterpret_cast<Function>(symbol(name));
        return function != nullptr;
    }

    // Every function asked for was found.
    bool complete() const { return isOpen() && m_missing.isEmpty(); }
    QStringList missing() const { return m_missing; }

private:
    void *symbol(const char *name);

    void *m_handle = nullptr;
    QString m_error;
    QStringList m_missing;
};
