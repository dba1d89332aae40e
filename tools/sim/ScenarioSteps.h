#pragma once

#include "sim/Scenario.h"
#include "sim/ScenarioReader.h"

// Readers of the scenario steps that drive the HUD and the pointer; each reads its action's
// value from `r` into `step`; false after a fault, which the error text names.
namespace ScenarioSteps {

// {"key": {"kind": "volume", "level": 0.6, "direction": 1, "muted": false, "hold": 1.6}}
bool readKey(ScenarioReader &r, ScenarioStep &step, QString *error);
// {"focus": {"name": "Lavoro", "symbol": "moon.fill", "active": true}}
bool readFocus(ScenarioReader &r, ScenarioStep &step, QString *error);
// {"pointer": {"x": 320, "y": 90, "card": true, "notch": false}}; no x and y: the release path
bool readPointer(ScenarioReader &r, ScenarioStep &step, QString *error);
// {"unlockClick": 0.55}; null: never
bool readUnlockClick(ScenarioReader &r, ScenarioStep &step);
// {"withdrawChat": "wt:whatsapp:anna rossi"}, {"liveTab": "meeting"}: a non-empty text
bool readText(ScenarioReader &r, ScenarioStep &step, QString *error);

// {"pomodoro": "start 25"}: start N, pause, resume, stop, open, close, draft N
bool readPomodoro(ScenarioReader &r, ScenarioStep &step, QString *error);

// {"track": {"title": …, "artist": …, "source": …, "duration": 200, "position": 0,
//  "playing": true, "artwork": true}}; null: nothing plays
bool readTrack(ScenarioReader &r, ScenarioStep &step, QString *error);
// {"mediaKey": "volumeUp"} or {"mediaKey": {"key": "volumeUp", "fine": true}}
bool readMediaKey(ScenarioReader &r, ScenarioStep &step, QString *error);
// {"meeting": {"service": "teams", "since": -754, "micMuted": false, …}}; null: no meeting
bool readMeeting(ScenarioReader &r, ScenarioStep &step, QString *error);
// {"meetingSoon": {"title": "Standup", "startIn": 45, "service": "zoom", "url": "https://…"}}
bool readMeetingSoon(ScenarioReader &r, ScenarioStep &step, QString *error);
// {"busNotification": {"app": "Slack", "summary": …, "body": …, "desktopEntry": "com.slack.Slack"}}
bool readBusNotification(ScenarioReader &r, ScenarioStep &step, QString *error);
// {"replyOutcome": "sent"}, "failed <step>" or "uncertain <detail>"
bool readReplyOutcome(ScenarioReader &r, ScenarioStep &step, QString *error);
bool readWebUnread(ScenarioReader &r, ScenarioStep &step, QString *error);
// The scenario's {"media": {"output": …, "volume": 0.5, "muted": false, "brightness": 0.5}}
bool readMedia(const QJsonValue &value, ScenarioMedia &media, QString *error);

} // namespace ScenarioSteps
