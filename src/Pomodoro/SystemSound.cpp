/*
 * Plays named desktop event sounds through libcanberra. create() hands out a SystemSound whose
 * context is made once at construction and destroyed with the object. When no context can be made,
 * the object stays silent and every play() returns at once.
 */
#include "Pomodoro/SystemSound.h"

#include <QLoggingCategory>
#include <canberra.h>

Q_LOGGING_CATEGORY(lcSystemSound, "quillanthor.pomodoro.sound")

namespace {

class CanberraSystemSound final : public SystemSound
{
public:
    CanberraSystemSound()
    {
        if (ca_context_create(&m_context) != CA_SUCCESS) {
            qCInfo(lcSystemSound) << "no event sounds: libcanberra has no context";
            // The pointer is reset to null on failure so that play() and the destructor both treat
            // the object as having no context.
            m_context = nullptr;
        }
    }
    ~CanberraSystemSound() override
    {
        if (m_context)
            ca_context_destroy(m_context);
    }

    void play(const QString &eventId) override
    {
        if (!m_context)
            return;
        const QByteArray id = eventId.toUtf8();
        // Asynchronous: canberra plays on its own thread and drops the sound when the theme lacks it.
        const int result = ca_context_play(m_context, 0, CA_PROP_EVENT_ID, id.constData(), nullptr);
        if (result != CA_SUCCESS)
            qCDebug(lcSystemSound) << "event sound" << eventId << "not played:" << ca_strerror(result);
    }

private:
    ca_context *m_context = nullptr;
};

} // namespace

std::unique_ptr<SystemSound> SystemSound::create()
{
    return std::make_unique<CanberraSystemSound>();
}
