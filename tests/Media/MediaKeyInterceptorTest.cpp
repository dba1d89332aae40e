/*
 * Tests the media key interceptor with a scripted event tap. feed returns whether the interceptor
 * consumed an event, and every key it recognises is handed to onKey, whose return value the
 * fixture sets through answer. The tests cover which events map to which keys, when a step is
 * fine, that only consumed presses have their releases consumed, and the permission wait with its
 * growing retry delay.
 */
#include "Media/TapMediaKeyInterceptor.h"
#include "support/TestSupport.h"

namespace {

using Key = MediaKeyInterceptor::Key;

RawKeyEvent aux(int keyType, int state, quint64 flags = 0, bool repeat = false)
{
    // Builds an event of type 14 and subtype 8 whose data holds the key type from bit 16, the
    // state from bit 8 and the repeat flag in bit 0. The tests use state 0x0A for a press and 0x0B
    // for its release.
    return RawKeyEvent{14, flags, 0, 8, (qint64(keyType) << 16) | (qint64(state) << 8) | (repeat ? 1 : 0)};
}

class MediaKeyInterceptorTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // The interceptor owns the tap; the raw pointer stays valid because keys lives as long as
        // the fixture.
        auto owned = std::make_unique<ScriptedKeyEventTap>();
        tap = owned.get();
        keys = std::make_unique<TapMediaKeyInterceptor>(*scheduler, *defaults, std::move(owned));
        // Records each key asked about and returns answer, which decides whether the event is
        // consumed.
        keys->onKey = [this](Key key, bool fine) {
            asked << std::make_pair(key, fine);
            return answer;
        };
    }

    ScriptedKeyEventTap *tap = nullptr;
    std::unique_ptr<TapMediaKeyInterceptor> keys;
    QList<std::pair<Key, bool>> asked;
    bool answer = true;
};

} // namespace

TEST_F(MediaKeyInterceptorTest, ModifiersDecideFineStepsAndOptionAlonePasses)
{
    tap->trusted = true;
    keys->start(true);
    EXPECT_FALSE(tap->feed(aux(0, 0x0A, 0x80000))) << "Option alone passes";
    EXPECT_TRUE(asked.isEmpty());
    // With both flags set the step is fine; 0x20000 alone asks with fine false, while 0x80000
    // alone passes without asking.
    EXPECT_TRUE(tap->feed(aux(0, 0x0A, 0x20000 | 0x80000)));
    EXPECT_TRUE(tap->feed(aux(0, 0x0A, 0x20000)));
    EXPECT_TRUE(tap->feed(aux(1, 0x0A, 0, true))) << "auto-repeats ask again";
    EXPECT_EQ(asked,
              (QList<std::pair<Key, bool>>{{Key::volumeUp, true}, {Key::volumeUp, false}, {Key::volumeDown, false}}));
    EXPECT_TRUE(keys->lastEvent().startsWith("volumeDown"));
    EXPECT_TRUE(keys->lastEvent().endsWith("gestito da Quillanthor"));
}

TEST_F(MediaKeyInterceptorTest, KeyCodesAndAuxTypesMapToKeys)
{
    tap->trusted = true;
    keys->start(false);
    EXPECT_TRUE(tap->feed(RawKeyEvent{10, 0, 144, 0, 0}));
    EXPECT_EQ(asked.last().first, Key::brightnessUp);
    EXPECT_EQ(keys->lastEvent(), "brightnessUp (keyCode 144) → gestito da Quillanthor");
    EXPECT_FALSE(tap->feed(RawKeyEvent{10, 0, 146, 0, 0})) << "key code 146 is no key of ours";
    for (int type : {4, 5, 6, 8, 16})
        EXPECT_FALSE(tap->feed(aux(type, 0x0A))) << "aux type " << type;
    EXPECT_FALSE(tap->feed(RawKeyEvent{14, 0, 0, 7, (0 << 16) | (0x0A << 8)})) << "another subtype";
    // Of these aux events only type 7 with subtype 8 maps to a key, mute; the types in the loop
    // and subtype 7 pass without asking.
    EXPECT_TRUE(tap->feed(aux(7, 0x0A)));
    EXPECT_EQ(asked.last().first, Key::mute);
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(MediaKeyInterceptorTest, OnlyAConsumedPressHasItsReleaseRemoved)
{
    // The release of a press the desktop handled used to be swallowed, leaving the key held down.
    tap->trusted = true;
    keys->start(false);
    EXPECT_TRUE(tap->feed(aux(0, 0x0A)));
    EXPECT_TRUE(tap->feed(aux(0, 0x0B))) << "release of a consumed press";
    answer = false;
    // With answer false the press passes, and its release must then pass too.
    EXPECT_FALSE(tap->feed(aux(0, 0x0A)));
    EXPECT_FALSE(tap->feed(aux(0, 0x0B))) << "release of a passed press passes";
    EXPECT_EQ(keys->lastEvent(), "volumeUp → lasciato a macOS");
    EXPECT_FALSE(tap->feed(RawKeyEvent{10, 0, 145, 0, 0}));
    EXPECT_FALSE(tap->feed(RawKeyEvent{11, 0, 145, 0, 0}));
}

TEST_F(MediaKeyInterceptorTest, WaitsForThePermissionAndPromptsOnce)
{
    keys->start(true);
    EXPECT_FALSE(keys->isActive());
    EXPECT_EQ(tap->prompts, 1);
    keys->start(true);
    EXPECT_EQ(tap->prompts, 1) << "asked once per installation";
    scheduler->advance(3);
    EXPECT_FALSE(keys->isActive());
    tap->trusted = true;
    // The retry at 3 seconds still found no permission, and the next wait is 6 seconds, so
    // activation comes at 9 and not at 8.9.
    scheduler->advance(5.9);
    EXPECT_FALSE(keys->isActive()) << "each wait is twice the last";
    scheduler->advance(0.1);
    EXPECT_TRUE(keys->isActive());
    EXPECT_EQ(tap->installs, 1);
    EXPECT_FALSE(keys->isRetrying());
    keys->start(true);
    EXPECT_EQ(tap->installs, 1) << "one tap";
    // This event type passes unconsumed and makes the interceptor enable the tap once.
    EXPECT_FALSE(tap->feed(RawKeyEvent{0xFFFFFFFE, 0, 0, 0, 0}));
    EXPECT_EQ(tap->enables, 1);
    keys->stop();
    EXPECT_FALSE(keys->isActive());
    EXPECT_TRUE(keys->diagnostics().contains("  Intercettazione attiva: no"));
}

TEST_F(MediaKeyInterceptorTest, StopEndsTheRetry)
{
    keys->start(false);
    EXPECT_TRUE(keys->isRetrying());
    // stop also cancels the pending retry.
    keys->stop();
    EXPECT_FALSE(keys->isRetrying());
}
