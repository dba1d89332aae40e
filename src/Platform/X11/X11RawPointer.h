#pragma once

#include <QObject>
#include <QPoint>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class X11Connection;

// Every button press and release of the pointer anywhere on the X display, from the input
// extension's raw events on the root window (XInput 2.1 or later delivers them whatever window
// or grab the click goes to), and the pointer's moves while someone wants them. Nothing polls:
// the events arrive when the connection's socket wakes.
//
// Contract (main thread):
// - `isAvailable()` is false when the connection is closed or the server has no XInput 2.1
//   (`unavailableReason()` says which); nothing is then ever reported.
// - `onButton(button, pressed)` gets the X button number (1 left, 2 middle, 3 right, 8 and up
//   other buttons) in the server's order; the wheel's buttons (4 to 7) and presses a touch screen
//   emulates are left out. A click of any length gives a press and a release.
// - `onMotion()` is called at most once per batch of moves read together, and only while moves
//   are wanted (`setMotionWanted`) or a button is held (a drag).
// - `pointer()` asks the server where the pointer is now, in root-window pixels, and which
//   top-level-to-deepest chain of windows lies under it (input shapes count).
class X11RawPointer final : public QObject
{
    Q_OBJECT
public:
    explicit X11RawPointer(X11Connection &connection, QObject *parent = nullptr);
    ~X11RawPointer() override;

    bool isAvailable() const { return m_available; }
    QString unavailableReason() const { return m_reason; }

    void setMotionWanted(bool wanted);
    bool isMotionSelected() const { return m_motionSelected; }

    struct Pointer
    {
        QPoint position;
        QList<quint32> windows; // from the top-level window down to the deepest one
    };
    std::optional<Pointer> pointer() const;

    std::function<void(int button, bool pressed)> onButton;
    std::function<void()> onMotion;

private:
    void select();
    void button(const void *event, bool pressed);
    void motion();

    X11Connection &m_connection;
    bool m_available = false;
    QString m_reason;
    QList<int> m_tokens;
    QSet<int> m_held;
    bool m_selected = false;
    bool m_motionWanted = false;
    bool m_motionSelected = false;
    bool m_motionPosted = false;
};
