#pragma once

#include "Notch/Core/Spring.h"

#include <array>
#include <cstddef>
#include <initializer_list>

// The 27 springs of the notch model, by what each one drives. The numbers are the model's spring
// indices and never change: the render state, the card operations and the tests all address a
// spring by its name. Units are points unless said otherwise.
enum class NotchSpring : int {
    notchWidth = 0,       // notch width (the render state adds notchExtraWidth)
    notchHeight = 1,      // notch height below the screen edge
    blobCenterX = 2,      // horizontal centre of the card blob
    blobCenterY = 3,      // vertical centre of the card blob; its velocity stretches the blob
    blobWidth = 4,        // card blob width before stretch and squeeze
    blobHeight = 5,       // card blob height before stretch and squeeze
    blobRadius = 6,       // card blob corner radius
    gooeyness = 7,        // how strongly blob and notch melt into each other
    contentOpacity = 8,   // opacity of the card's content, 0 to 1
    contentScale = 9,     // scale factor of the card's content
    hudCenterY = 10,      // vertical centre of the HUD
    hudWidth = 11,        // HUD width
    hudHeight = 12,       // HUD height
    hudGoo = 13,          // how strongly the HUD melts into the notch
    hudOpacity = 14,      // opacity of the HUD, 0 to 1
    hudLevel = 15,        // level the HUD bar or ring draws, 0 to 1
    notchExtraWidth = 16, // extra notch width while a HUD shows
    cardOffsetY = 17,     // vertical offset of the card while it is dragged
    discardSqueeze = 18,  // 0 for the card, 1 for the small discard bubble
    discardPoof = 19,     // pop of the discard bubble
    backProgress = 20,    // progress of the back card's move, 0 to 1
    backOpacity = 21,     // opacity of the back card, 0 to 1
    backDrop = 22,        // extra drop of the back card
    orbit = 23,           // orbit amount of a placeholder card
    tovrinAmount = 24,    // strength of the pointer highlight inside the card
    tovrinX = 25,         // centre of the pointer highlight, x
    tovrinY = 26,         // centre of the pointer highlight, y
};

constexpr int notchSpringCount = 27;

// A spring index that names one of the 27 (an enum can be cast from anything).
constexpr bool isNotchSpring(NotchSpring spring)
{
    return int(spring) >= 0 && int(spring) < notchSpringCount;
}

// The card springs (notch size, blob, gooeyness and content) follow the card's pace and calm.
constexpr bool isCardSpring(NotchSpring spring)
{
    return int(spring) >= int(NotchSpring::notchWidth) && int(spring) <= int(NotchSpring::contentScale);
}

// How a spring travels to a new target: `response` is the undamped period in seconds,
// `damping` the damping ratio (1: no overshoot).
struct SpringMotion
{
    double response = 0.4;
    double damping = 1.0;

    friend constexpr bool operator==(const SpringMotion &, const SpringMotion &) = default;
};

// Values several card operations aim at.
namespace SpringTargets {

// Content scale of a card's content before it shows and after it leaves.
inline constexpr double hiddenContentScale = 0.94;
// Gooeyness while a drop leaves or re-enters the notch: blob and notch fully merged.
inline constexpr double mergedGooeyness = 34;
// Diameter of the round drop a card begins as inside the notch and ends as when it rises back.
inline constexpr double notchDrop = 22;

} // namespace SpringTargets

// Motions that several card operations share.
namespace SpringMotions {

// The card's centre following a change of the card on show: a slight settle.
inline constexpr SpringMotion cardCentre{0.46, 0.74};
// The corner radius of a card opening to its size or following a new size.
inline constexpr SpringMotion cardCorner{0.48, 0.9};
// The card content popping in from its smaller scale when a new card takes the notch.
inline constexpr SpringMotion contentPop{0.55, 0.8};
// The gooeyness a shown card keeps with the notch, eased in.
inline constexpr SpringMotion holdGoo{0.5, 1.0};
// A quick, overshoot-free settle (fades, drag and squeeze resets, the merge before a rise).
inline constexpr SpringMotion quickSettle{0.3, 1.0};
// The drop rising back into the notch.
inline constexpr SpringMotion rise{0.5, 1.0};

} // namespace SpringMotions

// The model's springs, addressed by name.
class NotchSprings
{
public:
    using Array = std::array<Spring, notchSpringCount>;

    Spring &operator[](NotchSpring spring) { return m_springs[std::size_t(spring)]; }
    const Spring &operator[](NotchSpring spring) const { return m_springs[std::size_t(spring)]; }

    // Snaps each of `springs` to `value` at `now`.
    void snap(std::initializer_list<NotchSpring> springs, double value, double now)
    {
        for (NotchSpring spring : springs)
            (*this)[spring].snap(value, now);
    }

    void fill(const Spring &spring) { m_springs.fill(spring); }
    Array::iterator begin() { return m_springs.begin(); }
    Array::iterator end() { return m_springs.end(); }
    Array::const_iterator begin() const { return m_springs.begin(); }
    Array::const_iterator end() const { return m_springs.end(); }
    static constexpr std::size_t size() { return notchSpringCount; }

    friend bool operator==(const NotchSprings &, const NotchSprings &) = default;

private:
    Array m_springs{};
};
