#include "Platform/SelfSamplerLaunch.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

int openOutput(const QString &path)
{
    if (path.isEmpty())
        return ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    return ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
}

void closeAll(std::initializer_list<int> fds)
{
    for (int fd : fds) {
        if (fd >= 0)
            ::close(fd);
    }
}

} // namespace

std::optional<qint64> SelfSamplerLaunch::start(const QString &program, const QStringList &arguments,
                                               const QString &outputPath, bool tracesSelf)
{
    const QString path = program.startsWith(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty() || ::access(QFile::encodeName(path).constData(), X_OK) != 0)
        return std::nullopt;

    // Everything the child needs is made before the fork: between fork and exec a child of a
    // threaded process may only make async-signal-safe calls.
    std::vector<QByteArray> words{QFile::encodeName(path)};
    for (const QString &argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const int out = openOutput(outputPath);
    const int err = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    int go[2] = {-1, -1};
    if (out < 0 || err < 0 || in < 0 || ::pipe2(go, O_CLOEXEC) != 0) {
        closeAll({out, err, in, go[0], go[1]});
        return std::nullopt;
    }

    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child waits until it may trace its parent, then becomes the sampler.
        ::close(go[1]);
        char ready = 0;
        while (::read(go[0], &ready, 1) < 0 && errno == EINTR) {
        }
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(go[0]);
    if (pid > 0 && tracesSelf)
        ::prctl(PR_SET_PTRACER, static_cast<unsigned long>(pid), 0, 0, 0);
    const char ready = 1;
    while (::write(go[1], &ready, 1) < 0 && errno == EINTR) {
    }
    closeAll({go[1], out, err, in});
    if (pid < 0)
        return std::nullopt;
    return qint64(pid);
}

bool SelfSamplerLaunch::reap(qint64 pid)
{
    int status = 0;
    const pid_t done = ::waitpid(pid_t(pid), &status, WNOHANG);
    if (done == 0 || (done < 0 && errno == EINTR))
        return false;
    // Ended (or no longer ours to wait for): nobody keeps the right to trace us.
    ::prctl(PR_SET_PTRACER, 0UL, 0, 0, 0);
    return true;
}
