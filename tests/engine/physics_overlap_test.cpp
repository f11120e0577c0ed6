#include "engine/physics/physics_overlap.hpp"

#include <box2d/box2d.h>
#include <gtest/gtest.h>
#include <ostream>

namespace hailstone {
namespace {

// Half the side of the test boxes once the test has shrunk them, and the distance between two
// centres that puts their shrunk edges exactly against each other.
constexpr float kHalf = 0.5f;
constexpr float kShrunk = kHalf - kTouchTolerance;
constexpr float kEdgeToEdge = 2.0f * kShrunk;

ShapeGeometry Square() {
    ShapeGeometry geometry;
    geometry.halfExtents = {kHalf, kHalf};
    return geometry;
}

ShapeGeometry Circle(float radius) {
    ShapeGeometry geometry;
    geometry.circle = true;
    geometry.radius = radius;
    return geometry;
}

b2Transform At(float x, float y, b2Rot turn = b2Rot(0.0f)) {
    return b2Transform(b2Vec2(x, y), turn);
}

// Half a turn exactly: the box's edges still run along the axes, in the other direction.
b2Rot HalfTurn() {
    b2Rot turn;
    turn.s = 0.0f;
    turn.c = -1.0f;
    return turn;
}

struct OverlapCase {
    const char* name;
    ShapeGeometry a;
    b2Transform aNow;
    ShapeGeometry b;
    b2Transform bNow;
    b2Transform bBefore; // where b was at the start of the step
    bool overlap;
};

void PrintTo(const OverlapCase& c, std::ostream* out) {
    *out << c.name;
}

class OverlapTest : public ::testing::TestWithParam<OverlapCase> {};

// Shapes that only touch do not overlap, shapes that reach into each other by a hair do, whether
// their edges run along the axes, along them the other way round, or at an angle; a circle counts
// where it was during the whole step. The test is symmetric.
TEST_P(OverlapTest, TellsOverlapFromTouching) {
    const OverlapCase& c = GetParam();
    const OverlapShape a = MakeOverlapShape(c.a, c.aNow, c.aNow);
    const OverlapShape b = MakeOverlapShape(c.b, c.bNow, c.bBefore);
    EXPECT_EQ(Overlap(a, b), c.overlap);
    EXPECT_EQ(Overlap(b, a), c.overlap);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapTest,
    ::testing::Values(
        OverlapCase{"BoxesEdgeToEdge", Square(), At(0, 0), Square(), At(kEdgeToEdge, 0),
                    At(kEdgeToEdge, 0), false},
        OverlapCase{"BoxesStackedEdgeToEdge", Square(), At(0, 0), Square(), At(0, kEdgeToEdge),
                    At(0, kEdgeToEdge), false},
        OverlapCase{"BoxesReachingInByAHair", Square(), At(0, 0), Square(),
                    At(kEdgeToEdge - 0.01f, 0.3f), At(kEdgeToEdge - 0.01f, 0.3f), true},
        OverlapCase{"HalfTurnedBoxesEdgeToEdge", Square(), At(0, 0, HalfTurn()), Square(),
                    At(kEdgeToEdge, 0, HalfTurn()), At(kEdgeToEdge, 0, HalfTurn()), false},
        OverlapCase{"HalfTurnedBoxesReachingIn", Square(), At(0, 0, HalfTurn()), Square(),
                    At(0.2f, kEdgeToEdge - 0.01f), At(0.2f, kEdgeToEdge - 0.01f), true},
        OverlapCase{"QuarterTurnedBoxesEdgeToEdge", Square(), At(0, 0, b2Rot(b2_pi / 2)), Square(),
                    At(0, -kEdgeToEdge - 0.001f), At(0, -kEdgeToEdge - 0.001f), false},
        // A diamond whose corner stops short of the box's corner region: their bounds meet, but
        // the diamond's edge normal keeps them apart.
        OverlapCase{"DiamondNearACorner", Square(), At(0, 0, b2Rot(b2_pi / 4)), Square(),
                    At(1.08f, 1.08f), At(1.08f, 1.08f), false},
        OverlapCase{"DiamondCornerIn", Square(), At(0, 0, b2Rot(b2_pi / 4)), Square(),
                    At(1.1f, 0.0f), At(1.1f, 0.0f), true},
        OverlapCase{"CircleInsideABox", Square(), At(0, 0), Circle(0.1f), At(0.2f, 0.1f),
                    At(0.2f, 0.1f), true},
        OverlapCase{"CircleOffABoxCorner", Square(), At(0, 0), Circle(0.1f),
                    At(kShrunk + 0.08f, kShrunk + 0.08f), At(kShrunk + 0.08f, kShrunk + 0.08f),
                    false},
        OverlapCase{"CircleSweptAcrossABox", Square(), At(0, 0), Circle(0.1f), At(3.0f, 0.0f),
                    At(-3.0f, 0.0f), true},
        OverlapCase{"CircleSweptPastABox", Square(), At(0, 0), Circle(0.1f), At(3.0f, 0.7f),
                    At(-3.0f, 0.7f), false},
        OverlapCase{"CircleSweptIntoABox", Square(), At(0, 0), Circle(0.1f), At(0.3f, 0.0f),
                    At(3.0f, 0.0f), true},
        OverlapCase{"CircleCentreOutsideReachingIn", Square(), At(0, 0), Circle(0.1f),
                    At(kShrunk + 0.05f, 0.2f), At(kShrunk + 0.05f, 0.2f), true},
        // Within a hair of reach of an edge (a radius of 0.099 once shrunk), either side: the
        // distance routine decides, not the quick answer for plain cases.
        OverlapCase{"CircleJustInReachOfAnEdge", Square(), At(0, 0), Circle(0.1f),
                    At(kShrunk + 0.099f, 0.2f), At(kShrunk + 0.099f, 0.2f), true},
        OverlapCase{"CircleJustOutOfReachOfAnEdge", Square(), At(0, 0), Circle(0.1f),
                    At(kShrunk + 0.0991f, 0.2f), At(kShrunk + 0.0991f, 0.2f), false},
        // Inside the diamond's bounds but far from its edge: the centre is not inside the box.
        OverlapCase{"CircleInADiamondsBoundsOnly", Square(), At(0, 0, b2Rot(b2_pi / 4)),
                    Circle(0.05f), At(0.6f, 0.6f), At(0.6f, 0.6f), false}),
    [](const ::testing::TestParamInfo<OverlapCase>& param) { return param.param.name; });

} // namespace
} // namespace hailstone
