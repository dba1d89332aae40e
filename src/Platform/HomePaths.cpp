#include "Platform/HomePaths.h"

#include <QDir>

HomePaths::HomePaths()
{
    reset();
}

HomePaths &HomePaths::shared()
{
    static HomePaths paths;
    return paths;
}

void HomePaths::reset()
{
    // QUILLANTHOR_HOME lets a demonstration run against a fixture home without touching the real one.
    const QString overridden = qEnvironmentVariable("QUILLANTHOR_HOME");
    m_home = overridden.isEmpty() ? QDir::homePath() : overridden;
}
