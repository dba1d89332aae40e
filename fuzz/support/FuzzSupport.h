#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

class VirtualScheduler;

// What every fuzz target shares. A target calls Fuzz::environment() first: it makes, once per
// process, a Qt core application, a virtual clock as the shared scheduler, and a home folder and
// defaults store of its own in a temporary folder, so no input ever reads or writes the user's
// files or waits in real time.
namespace Fuzz {

struct Environment
{
    VirtualScheduler &scheduler;
    QString folder; // the temporary folder; also HomePaths' home
};

Environment &environment();

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Reports a broken promise of the code under test and aborts, which libFuzzer and the replay
// program both count as a crash.
[[noreturn]] void fail(const char *file, int line, const char *condition, const QString &detail = {});

} // namespace Fuzz

#define FUZZ_CHECK(condition, ...)                                                                                     \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::Fuzz::fail(__FILE__, __LINE__, #condition __VA_OPT__(, ) __VA_ARGS__);                                   \
    } while (false)
