#include "sim/Scenario.h"

// The format's documentation lives apart from its reader; keep the two in step.
QString Scenario::formatHelp()
{
    return QStringLiteral(R"(Scenario format (JSON):

{
  "name": "a label",                               optional
  "geometry": {"notch": [185, 32], "hardwareNotch": true,
               "panel": [640, 300], "scale": 2},   the screen; these are the defaults
  "duration": 5,            the user's hold for plain cards in seconds (3, 5 or 8)
  "reducedMotion": false,   the process-wide reduced-motion flag
  "missedEnabled": true,    the missed list takes the cards that end unseen
  "missedEntries": 0,       entries the missed list holds at the start (0 to 50)
  "catalog": "apps.json",   installed applications, in the applications.json format
                            (see src/Platform/AppCatalog.h), from the scenario's folder;
                            a card with one of their bundleIdentifiers shows the app's
                            icon (and its name when "appName" is not given). Without
                            it no application is installed and cards keep their symbol
  "render": [0.3, 1.2],     also print the render state at these times
  "until": 12,              run to this time; without it, until the notch is idle
                            and nothing is queued after the last step
  "media": {"output": "", "volume": 0.5, "muted": false, "brightness": 0.5}
                            the output device the media card names (such as
                            "Altoparlanti MacBook Pro"; "" shows no pill), the
                            output's volume and mute and the
                            built-in panel's brightness (null: no panel) that the
                            media keys drive; these are the defaults
  "steps": [ ... ]
}

Every step has one action and a time: "at" (seconds from the start) or "after"
(seconds after the step before it in the file); without either it runs at the time
of the step before it. Actions:

  {"post": CARD}               hand a card to the notch (NotchModel.post)
  {"replaceAll": CARD}         empty the queue and show CARD next (the goodbye road)
  {"hover": {"card": true, "notch": false}}   where the pointer is
  {"discard": true}            the shown card is discarded (drag to discard)
  {"activate": true}           the user acted on the shown card (never missed)
  {"remaining": 0}             set the hold left on the shown card, in seconds
  {"lock": true}               the screen is locked / unlocked
  {"lockLayout": true}         the lock-screen layout is on / off (the card 50 pt
                               below the notch); off hands its stack to the missed list
  {"textHidden": true}         card texts are hidden (locked, "hideTextWhenLocked" on)
  {"tray": true}               the file tray opens (false: closes)
  {"trayState": {"files": ["a.pdf"], "expanded": true}}   the tray's files and state:
                               files, remove, expanded, scroll, draggingOut, send,
                               job, result {title, files}, note, tool
  {"onboarding": {"show": true}}   the onboarding (its panel recorded, nothing opens):
                               permissions {fullDiskAccess, accessibility, bluetooth
                               0-3, asked [names]}, show, action (grant:bluetooth,
                               cancelGuide, continue, back, goTo:done, finish, close,
                               outsideQuit, deliberateQuit); prints "onboarding" lines
  {"dropTarget": [240, 20]}    files are dragged over the drop zone at that panel
                               point; null: the drag left
  {"ring": "call-1"}           that call rings now; null: no call rings
  {"duration": 8}              change the hold for plain cards
  {"reducedMotion": true}      change the reduced-motion flag
  {"missedEntries": 3}         the missed list now holds that many entries
  {"missedEnabled": false}     the missed list stops taking cards
  {"render": true}             print the render state now
  {"advance": 2.5}             nothing; the following steps come 2.5 s later
  {"key": {"kind": "volume", "level": 0.6, "direction": 1, "muted": false, "hold": 1.6}}
                               a key press shows its HUD: kind volume, brightness,
                               externalBrightness, capsLock, unlock or focus; level
                               (clamped to 0…1), direction (+1, -1, 0), muted and
                               hold are optional (hold: 1.6 s, 1.1 for capsLock, 2.2
                               for focus, 2.4 for unlock; null: no time limit)
  {"focus": {"name": "Lavoro", "symbol": "moon.fill", "active": true}}
                               the Focus mode changed (its HUD shows for 2.2 s)
  {"unlockClick": 0.55}        the padlock clicks open that many seconds from now;
                               null: never (the closed padlock of the lock screen)
  {"volumeRing": false}        level HUDs are drawn as a bar (true: as a ring)
  {"pointer": {"x": 320, "y": 90, "card": true, "notch": false}}
                               the pointer poll: over the card, over the notch, at
                               (x, y) in panel points; without x and y it has left
  {"drag": 90}                 the shown card is dragged 90 pt down (negative: up)
  {"release": 90}              the drag ends, its predicted end 90 pt down
  {"tap": true}                the shown card is tapped
  {"pull": 20}                 the idle notch is pulled 20 pt down
  {"endPull": true}            the pull is let go
  {"track": {"title": "Brano", "artist": "Artista", "album": "", "source":
             "org.gnome.Rhythmbox3", "duration": 200, "position": 0, "playing": true,
             "artwork": true}}
                               a player reports what it plays (source: its desktop-
                               entry id; a browser's gives the video layout); a new
                               playing track brings the media card; null: nothing plays
  {"mediaKey": "volumeUp"}     a media key: volumeUp, volumeDown, mute, brightnessUp or
                               brightnessDown; {"key": …, "fine": true} for the fine step
  {"lockGlyph": true}          the screen locked with the unlock animation on: the
                               padlock shows under the notch when nothing else does
  {"unlock": true}             unlocked: the padlock grows into the unlock HUD
                               (false: it closes without the unlock animation)
  {"withdraw": CARD}           the notification with CARD's bundleIdentifier, title
                               and body left Notification Center: its cards go
  {"withdrawChat": "wt:whatsapp:anna rossi"}   that chat was read elsewhere
  {"liveTab": "meeting"}       the live-tabs pill asks for that tab
  {"pending": CARD}            a placeholder for CARD's application (give
                               "bundleIdentifier"; the text is not readable yet)
  {"fulfil": CARD}             the real card: it takes its placeholder's place, or
                               is posted when there is none
  {"missedList": true}         the missed list card opens (or closes when open)
  {"clearMissed": true}        the missed list is cleared from its card
  {"missedRecord": CARD}       CARD ended unseen: the missed list records it (cards of
                               one application and title fold into one entry)
  {"missedExpand": 0}          the missed row at that index unfolds (or folds)
  {"missedRemove": 1}          the user removes the missed row at that index: it
                               collapses in place
  {"pomodoro": "start 25"}     the focus timer: "start N" (minutes, 1 to 120), "pause",
                               "resume", "stop", "open" (the tile: setup or running card),
                               "close" (the setup card's close) or "draft N" (the dial)
  {"meeting": {"service": "discord", "since": -42, "micMuted": true, "cameraOn": null,
               "sharing": false, "deafened": null}}
                               the meeting monitor follows a call: service teams, zoom,
                               meet or discord, started "since" seconds from now (negative:
                               ago); each control state true, false or null (not known);
                               optional "bundleID". null: no meeting. The meeting card (a
                               card of kind meeting, or the "meeting" factory) shows it
  {"meetingSoon": {"title": "Standup", "startIn": 45, "service": "zoom",
                   "url": "https://zoom.us/j/1"}}
                               the meeting-soon watcher announces a meeting starting
                               "startIn" seconds from now: its card is posted
  {"answerInvite": "maybe"}    the shown invitation card was answered (accept, maybe or
                               decline): its chips show the choice; nothing is sent

Controller steps (any of them makes the notch controller drive the notch, on fakes of
its sources; its intake writes "diary" lines):
  {"present": "com.slack.Slack"}   the notification daemon presented a banner
  {"row": CARD}                a new row of the notification database (the intake)
  {"busNotification": {"app": "Slack", "summary": "Anna", "body": "ciao",
                       "desktopEntry": "com.slack.Slack"}}
                               a Notify call on the desktop's notification bus
  {"screenLock": true}         the session locked (false: unlocked); cards held back
                               while locked follow the unlock HUD
  {"level": "brightnessUp"}    a level key through the controller (as "mediaKey";
                               the built-in panel ramps in eight steps)
  {"reply": "a dopo"}          a reply typed on the shown card and sent
  {"replyOutcome": "failed chat-not-found"}   how the web sessions answer the next
                               replies: "sent", "failed <step>" or "uncertain <detail>"
  {"webUnread": {"whatsapp": ["Anna"], "telegram": []}}   the chats each web session's
                               page shows unread from now on; a chat that loses its mark
                               between two checks (every 2 s) leaves the notch
  {"react": "❤️"}               the shown card's reactions opened and that emoji sent

CARD: {"factory": NAME} and/or fields; fields override the factory's values.
  factories: welcome, notificationsConnected, fullDiskAccessHint, media, mediaIntro,
             meeting, pending (needs "bundleIdentifier"), tray, missedPill,
             sample1 ... sample10 (the demonstration cards)
  fields:    kind (standard, media, tray, device, call, missed, battery, missedPill,
             phone, meeting, aiUsage, connection, message, pomodoro, pomodoroSetup,
             pomodoroCountdown; default standard), bundleIdentifier, appName, title,
             body, subtitle, holdSeconds, pendingKey, pendingCount, stackCount,
             mediaIntro, pomodoroDone, updateCelebration, feedbackSent (bug, idea,
             praise, other: the feedback-sent card), wave, reopened,
             meetingStartIn (seconds from posting), liveTabs (["media", "meeting",
             "pomodoro", "ai.claude", "ai.codex"]), callID (a call card's call),
             videoCall (with callID: a video call), reply, join, invite, device, aiUsage, ask,
             messageMedia (below)
  reply:     {"service": "whatsApp", "to": "393331234567", "name": "Anna Rossi",
              "group": false}   where a reply goes; service messages (to: the chat
             id, optional "handle"), whatsApp (to: the phone number), whatsAppChat
             (to: the chat name) or telegram (to: the chat); name defaults to the title
  join:      {"url": "https://zoom.us/j/123", "service": "zoom"}   a meeting link;
             service teams, zoom, meet, webex, facetime or other (the default).
             With "meetingStartIn" it makes the meeting-soon card
  invite:    {"title": "Revisione", "startIn": 900, "preview": false}   a calendar
             invitation starting that many seconds after posting
  device:    {"name": "AirPods Pro", "status": "connected", "batteries": [{"label":
             "S", "level": 74}, {"label": "D", "level": 70}, {"label": "Custodia",
             "level": 100}]}   a device card (kind device unless given); the name is
             described as the device monitor would; optional "brand", "category"
             (mouse ... generic), "look" (standard, ergonomicMouse), "symbol" ("" for
             the drawing), "connection"; status connected, lowBattery,
             criticalBattery, depleted or disconnected; a battery's "symbol" defaults
             to the gauge of its level
  aiUsage:   {"tool": "claude", "percents": [34, 58, 12], "sessionResetMinutes": 134,
              "resetKind": "session"}   a usage card with the demo snapshot of those
             shares (null: no such window); resetKind (session, weekly, model) makes
             it a reset card
  ask:       {"kind": "question", "project": "app", "headline": "...", "queued": 2,
              "questions": [{"question": "...", "header": "...", "multiSelect": true,
              "options": ["A", "B"]}], "expanded": true, "step": 1, "picked": ["B"],
              "typing": false, "otherText": ""}   a held ask of the coding agent (kind
             permission, question or info) on a call card; the ask views find it held
  messageMedia: {"kind": "video", "pictures": 3} or {"kind": "voice", "duration": 65.4,
             "voice": true}   a chat message's media; kind photo, video, gif, sticker
             or voice; "pictures" loaded thumbnails (0-3, drawn here), "items" (0-3),
             "voice" the note's file complete, "gaveUp" loading stopped

Output: one JSON object per line, in time order; "t" is seconds from the start.
  {"event":"phase", "t", "phase", "card", "queue"}  the card phase changed
  {"event":"card", "t", "phase", "card", "queue"}   another card took the place of the
                                                     shown one without a phase change
  {"event":"missed", "t", "card"}                    a card went to the missed list
  {"event":"lockStack", "t", "count"}                the lock-screen stack changed
  {"event":"render", "t", "render": {...}}           the render state at that time
  {"event":"hud", "t", "phase", "kind", "level"}    the HUD phase changed
  {"event":"haptic", "t", "pattern"}                 a haptic tap was played
  {"event":"activate", "t", "card"}                  the user opened a card's source
  {"event":"open", "t", "url"}                       a link was opened (a meeting)
  {"event":"tray", "t", "open"}                      the file tray opened or closed
  {"event":"newTrack", "t", "title", "intro"}       a new track was announced
  {"event":"mediaKey", "t", "key", "handled", "volume", "muted", "brightness"}
                                                     a media key and the levels after it
  {"event":"diary", "t", "line"}                     the controller's intake decided
  {"event":"reply", "t", "state"}                    the shown card's reply state changed
  {"event":"end", "t", "phase", "queue", "missed"}   the run is over
  "card" is {"kind", "app", "title", "stack"} (plus "pending" for a placeholder), or
  null when there is none; "queue" counts the waiting cards.
)");
}
