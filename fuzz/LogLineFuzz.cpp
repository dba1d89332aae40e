// The system log stream as the notification log watcher reads it: newline-delimited JSON lines
// of the log tool. Every line of the input is handed over in turn, so presentations and texts
// can pair up as they do in a real stream.
#include "FuzzSupport.h"
#include "Notifications/NotificationLogWatcher.h"
#include "Support/VirtualScheduler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Environment &environment = Fuzz::environment();
    NotificationLogWatcher watcher(environment.scheduler);
    int cards = 0;
    watcher.onContent = [&cards](const NotchNotification &card) {
        FUZZ_CHECK(!card.title.isEmpty() || !card.body.isEmpty());
        ++cards;
    };
    watcher.onPresent = [](const QString &) {};
    watcher.onDatabaseSaved = [] {};

    int lines = 0;
    for (const QByteArray &line : Fuzz::bytes(data, size).split('\n')) {
        watcher.handleLine(line);
        ++lines;
        environment.scheduler.advance(1);
    }
    FUZZ_CHECK(cards <= lines);
    FUZZ_CHECK(watcher.events().size() <= NotificationLogWatcher::diaryLines);
    watcher.diagnosticsText();
    return 0;
}
