#include "PrivateDisplay.h"

#include <QByteArray>
#include <QtGlobal>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Xvfb writes its display number to the pipe once clients can connect.
constexpr int privateDisplayStartMs = 10000;

void privateDisplayEnd(pid_t server)
{
    ::kill(server, SIGTERM);
    int status = 0;
    ::waitpid(server, &status, 0);
}

// The display number Xvfb reports on `fd`, or -1 when it ends or stays silent.
int privateDisplayNumber(int fd)
{
    std::string text;
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, privateDisplayStartMs) <= 0)
            return -1;
        char c = 0;
        if (::read(fd, &c, 1) != 1)
            return -1;
        if (c == '\n')
            break;
        if (c < '0' || c > '9' || text.size() > 6)
            return -1;
        text.push_back(c);
    }
    return text.empty() ? -1 : std::stoi(text);
}

} // namespace

std::unique_ptr<PrivateDisplay> PrivateDisplay::startIfHeadless()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return nullptr;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return nullptr;
    const pid_t server = ::fork();
    if (server < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return nullptr;
    }
    if (server == 0) {
        // The server goes with the tool, however the tool ends.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int report = ::dup(fds[1]); // without close-on-exec, for Xvfb to write to
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
        }
        const std::string fd = std::to_string(report);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1200x24", "+extension", "GLX",
                 "-nolisten", "tcp", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    const int display = privateDisplayNumber(fds[0]);
    ::close(fds[0]);
    if (display < 0) {
        privateDisplayEnd(server);
        return nullptr;
    }
    qputenv("DISPLAY", QByteArray(":") + QByteArray::number(display));
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Mesa's software rasteriser: the same pictures on every machine, GPU or not.
    if (qEnvironmentVariableIsEmpty("LIBGL_ALWAYS_SOFTWARE"))
        qputenv("LIBGL_ALWAYS_SOFTWARE", "1");
    return std::unique_ptr<PrivateDisplay>(new PrivateDisplay(server));
}

PrivateDisplay::~PrivateDisplay()
{
    privateDisplayEnd(m_server);
}
