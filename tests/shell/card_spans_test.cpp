// How many blocks the guide's card would cover, counted from sorted spans, is the count a walk over
// every span gives: at the edges (a card touching a span covers nothing of it), with spans of
// equal heights, and for many cards over many fields.
#include "engine/core/random.hpp"
#include "shell/first_session_guide.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace hailstone {
namespace {

int CountedOneByOne(const std::vector<std::pair<float, float>>& spans, float bottom, float height) {
    return static_cast<int>(std::count_if(spans.begin(), spans.end(), [&](const auto& span) {
        return span.first < bottom + height && bottom < span.second;
    }));
}

CardSpans Sorted(std::vector<std::pair<float, float>> spans) {
    std::sort(spans.begin(), spans.end());
    CardSpans sorted;
    for (const auto& [bottom, top] : spans) {
        sorted.Add(bottom, top);
    }
    return sorted;
}

TEST(CardSpansTest, CountsWhatTheCardCoversAndNotWhatItTouches) {
    const CardSpans spans =
        Sorted({{100.0f, 150.0f}, {140.0f, 190.0f}, {140.0f, 190.0f}, {400.0f, 450.0f}});
    struct Case {
        float bottom;
        int covered;
    };
    // A card 100 high.
    for (const Case c :
         {Case{0.0f, 0}, Case{50.0f, 3}, Case{1.0f, 1}, Case{150.0f, 2}, Case{190.0f, 0},
          Case{300.0f, 0}, Case{320.0f, 1}, Case{450.0f, 0}, Case{120.0f, 3}}) {
        EXPECT_EQ(spans.Covered(c.bottom, 100.0f), c.covered) << "card at " << c.bottom;
    }
    EXPECT_EQ(CardSpans{}.Covered(0.0f, 100.0f), 0);
}

TEST(CardSpansTest, AgreesWithACountOneByOneOnManyFields) {
    Random random(5);
    for (int field = 0; field < 200; ++field) {
        std::vector<std::pair<float, float>> spans;
        const int blocks = random.Range(0, 105);
        // All of a field's blocks are as high as each other, so spans sorted by their bottoms are
        // sorted by their tops too.
        const float height = 16.0f * static_cast<float>(random.Range(1, 12));
        for (int i = 0; i < blocks; ++i) {
            // On a grid, as waves lay blocks out, so edges often meet exactly.
            const float bottom = 16.0f * static_cast<float>(random.Range(0, 120));
            spans.emplace_back(bottom, bottom + height);
        }
        const CardSpans sorted = Sorted(spans);
        for (float bottom = -200.0f; bottom < 2200.0f; bottom += 8.0f) {
            ASSERT_EQ(sorted.Covered(bottom, 190.0f), CountedOneByOne(spans, bottom, 190.0f))
                << "field " << field << ", card at " << bottom;
        }
    }
}

} // namespace
} // namespace hailstone
