// The first-session guide: teaches a new player one thing at a time (hold to aim, tap a block, what
// a block at the bottom costs, buy the upgrade you can afford, watch the bar), each until the
// player has done it or seen it long enough, and remembers what was learned in the store, so a
// lesson never comes back once learned. The card goes where it covers none of the blocks its
// lesson talks about (the lowest ones, to tap or to mind) and as few others as it can. It only
// shows, moves and hides its hint card and the
// highlight on a buy button: it reads the game and changes nothing of it, draws no random number
// and takes no press.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vec2.hpp"
#include "engine/ui/ui_text.hpp"
#include "foundation/languaage_settext.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace hailstone {

// What blocks take up on the canvas where the guide's card may go, each from its bottom to its top
// (margins included), in order from the lowest, so that how many of them a card would cover is two
// binary searches.
struct CardSpans {
    std::vector<float> bottoms;
    std::vector<float> tops;

    void Clear();
    // Spans are added from the lowest up: neither bottom nor top below the last one's.
    void Add(float bottom, float top);
    // How many spans meet a card from `bottom` to `bottom + height`.
    int Covered(float bottom, float height) const;
    bool operator==(const CardSpans& other) const;
};

class FirstSessionGuide : public Component {
public:
    // In the order they are taught; each is one bit of the stored value.
    enum class Lesson { Aim, Tap, Bottom, Upgrade, Bar };
    static constexpr int kLessons = 5;
    static constexpr std::array<std::string_view, kLessons> kLabels{
        "guide.aim", "guide.tap", "guide.bottom", "guide.upgrade", "guide.bar"};

    // Scene settings: the hint card (a widget anchored at the canvas's bottom centre) and its
    // text; the highlight laid over the buy button the lesson points at (anchored at the canvas's
    // bottom left); where on the field the card may go.
    Ref<GameObject> card;
    Ref<LanguaageSettext> cardText;
    Ref<GameObject> highlight;
    // Covers the hint waits behind while one is open (the exit dialog, the offline panel, ...):
    // play may go on under them, but a hint over them could not be followed.
    std::vector<Ref<GameObject>> waitsBehind;
    float bottomWorldY = 0.0f;  // the card stays above this height of the field (the cannon)
    float fieldTopInset = 0.0f; // and this far below the canvas top (the top bar)

    // The lessons learned so far, one bit each (1 << Lesson).
    int32_t Learned() const { return learned_; }
    // The lesson on the card now, if any.
    std::optional<Lesson> Showing() const { return showing_; }

    void OnStart() override;
    void OnFrame() override;

private:
    bool Due(Lesson lesson) const;
    bool Done(Lesson lesson, float dt);
    void Show(std::optional<Lesson> lesson);
    // What the card's place depends on, and the place found for it (its bottom edge, if any).
    struct Placing {
        std::optional<Lesson> lesson;
        float height = 0.0f;
        float lowest = 0.0f;
        float highest = 0.0f;
        CardSpans others;
        CardSpans talkedAbout;
        std::optional<float> bottom;
        // The same inputs, so the same place.
        bool SameAs(const Placing& other) const;
    };

    void Place();
    static std::optional<float> BestBottom(const Placing& placing);
    void Highlight();
    int32_t UpgradesBought() const;

    int32_t learned_ = 0;
    int32_t deferred_ = 0; // lessons passed over in this session, shown again next time
    std::optional<Lesson> showing_;
    float shownFor_ = 0.0f;
    float aimedFor_ = 0.0f;
    float pause_ = 0.0f; // a breath between two lessons
    int32_t tapsWhenShown_ = 0;
    int32_t upgradesWhenShown_ = 0;
    Placing placing_;
    Placing nextPlacing_;
    std::vector<float> heights_; // the blocks' heights, room kept for the next frame
};

} // namespace hailstone
