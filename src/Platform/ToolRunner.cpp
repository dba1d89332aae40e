#include "Platform/ToolRunner.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcToolRunner, "quillanthor.platform.tools", QtWarningMsg)

namespace {

// The tools asked for here restart macOS services that this OS does not have.
class InertToolRunner final : public ToolRunner
{
public:
    void run(const QString &path, const QStringList &arguments) override
    {
        qCDebug(lcToolRunner) << "not run on this system:" << path << arguments;
    }
};

ToolRunner *&installed()
{
    static ToolRunner *runner = nullptr;
    return runner;
}

} // namespace

ToolRunner &ToolRunner::shared()
{
    static InertToolRunner inert;
    return installed() ? *installed() : inert;
}

void ToolRunner::setShared(ToolRunner *runner)
{
    installed() = runner;
}
