// The drawing core on a software renderer over a plain surface: no window needed.
#include "frontend/quad_painter.hpp"
#include "frontend/text_cache.hpp"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace hailstone {
namespace {

class QuadPainterTest : public ::testing::Test {
protected:
    static constexpr int kSize = 100;

    void SetUp() override {
        surface_ = MakeRgbaSurface(kSize, kSize);
        renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        ASSERT_TRUE(renderer_) << SDL_GetError();
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
        pictures_ = std::make_unique<PictureBook>(renderer_.get());
        painter_ = std::make_unique<QuadPainter>(renderer_.get());
    }

    // The red channel at a pixel (y down): 255 where red was drawn, 0 on the black ground.
    int Red(int x, int y) const {
        SDL_RenderFlush(renderer_.get());
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
        return row[x * 4];
    }

    // A quad covering [left, right) x [top, bottom) of the surface, upright.
    static ScreenQuad Box(float left, float top, float right, float bottom) {
        return {{left, bottom}, {right - left, 0}, {0, top - bottom}};
    }

    SurfacePtr surface_;
    RendererPtr renderer_;
    std::unique_ptr<PictureBook> pictures_;
    std::unique_ptr<QuadPainter> painter_;
};

constexpr Color kRed{1, 0, 0, 1};

TEST_F(QuadPainterTest, FillAmountsCutFromTheLeftTheBottomOrClockwiseFromTheTop) {
    const Picture& square = pictures_->Get("square");
    painter_->Draw(square, Box(0, 0, 100, 20), kRed, 0.25f);
    painter_->Draw(square, Box(0, 30, 20, 70), kRed, 0.5f, QuadPainter::FillAxis::Up);
    painter_->DrawRadial(square, Box(50, 50, 100, 100), kRed, 0.25f);
    struct Probe {
        int x, y;
        bool red;
    };
    const std::vector<Probe> probes = {
        {5, 10, true},  {20, 10, true},  {30, 10, false}, // horizontal: a quarter of 100 pixels
        {10, 65, true}, {10, 55, true},  {10, 45, false}, // vertical: the lower half of 30..70
        {85, 60, true}, {60, 60, false}, {85, 90, false}, // radial: the top-right quarter
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(Red(probe.x, probe.y) > 200, probe.red) << probe.x << ", " << probe.y;
    }
}

TEST_F(QuadPainterTest, RoundedCornersKeepTheirSizeOnLongAndTurnedTiles) {
    // A wide bar: corners of a quarter of its 20-pixel height, not of its 100-pixel width.
    const Picture& rounded = pictures_->Get("rounded");
    painter_->Draw(rounded, Box(0, 0, 100, 20), kRed);
    EXPECT_LT(Red(0, 0), 60);    // the corner is cut
    EXPECT_GT(Red(6, 0), 200);   // past the 5-pixel corner the edge is full
    EXPECT_GT(Red(50, 10), 200); // the middle
    // The same tile turned a quarter (drawn as triangles) keeps its corners too.
    painter_->Draw(rounded, {{60, 90}, {0, -40}, {-20, 0}}, kRed);
    EXPECT_LT(Red(40, 50), 60);
    EXPECT_GT(Red(50, 70), 200);
}

TEST_F(QuadPainterTest, LinesAndTextureTintsLeaveTheRestUntouched) {
    painter_->DrawLine({10, 95}, {90, 95}, 4, kRed);
    EXPECT_GT(Red(50, 95), 200);
    EXPECT_EQ(Red(50, 90), 0);
    // A tint with no alpha draws nothing.
    painter_->Draw(pictures_->Get("square"), Box(0, 40, 100, 60), {1, 0, 0, 0});
    EXPECT_EQ(Red(50, 50), 0);
}

// What a page draws from one shared texture must look as each picture from its own: a cell read
// at the wrong place, or a neighbour bleeding in at a scaled edge, shows here.
TEST(SharedPictureTexture, DrawsEveryKindOfQuadAsSeparateTexturesDo) {
    constexpr int kSize = 160;
    const auto draw = [](bool shared) {
        SurfacePtr surface = MakeRgbaSurface(kSize, kSize);
        RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
        SDL_SetRenderDrawColor(renderer.get(), 10, 20, 40, 255);
        SDL_RenderClear(renderer.get());
        PictureBook pictures(renderer.get(), shared);
        QuadPainter painter(renderer.get());
        painter.DrawLinesWith(pictures.Get("square"));
        const Color tint{0.9f, 0.5f, 0.2f, 0.8f};
        // Upright and scaled, nine-slice, filled, turned and radial.
        painter.Draw(pictures.Get("circle"), {{5, 45}, {37, 0}, {0, -37}}, tint);
        painter.Draw(pictures.Get("glow"), {{50, 30}, {23, 0}, {0, -23}}, Color::White());
        painter.Draw(pictures.Get("rounded"), {{80, 40}, {75, 0}, {0, -33}}, tint, 0.7f);
        painter.Draw(pictures.Get("pill"), {{10, 110}, {60, -20}, {12, 40}}, tint);
        painter.DrawRadial(pictures.Get("ring"), {{90, 150}, {60, 0}, {0, -60}}, tint, 0.6f);
        painter.Draw(pictures.Get("square"), {{120, 50}, {30, 0}, {0, -6}}, Color::White());
        SDL_RenderFlush(renderer.get());
        const auto* bytes = static_cast<const uint8_t*>(surface->pixels);
        std::vector<uint8_t> pixels;
        for (int y = 0; y < kSize; ++y) {
            pixels.insert(pixels.end(), bytes + y * surface->pitch,
                          bytes + y * surface->pitch + kSize * 4);
        }
        return pixels;
    };
    const std::vector<uint8_t> own = draw(false);
    const std::vector<uint8_t> shared = draw(true);
    ASSERT_EQ(own.size(), shared.size());
    int differing = 0;
    int largest = 0;
    for (std::size_t i = 0; i < own.size(); ++i) {
        const int difference = std::abs(own[i] - shared[i]);
        differing += difference > 0 ? 1 : 0;
        largest = std::max(largest, difference);
    }
    EXPECT_EQ(largest, 0) << differing << " channels differ";
}

// Lines drawn from a shared texture take the middle of the white square: the tint itself.
TEST_F(QuadPainterTest, LinesFromASharedTextureAreDrawnInTheirTint) {
    PictureBook shared(renderer_.get(), true);
    const Picture& square = shared.Get("square");
    ASSERT_TRUE(square.Shared());
    painter_->DrawLinesWith(square);
    painter_->DrawLine({10, 50}, {90, 50}, 6, kRed);
    EXPECT_GT(Red(50, 50), 200);
    EXPECT_EQ(Red(50, 40), 0);
}

TEST_F(QuadPainterTest, TextsUnusedForAWhileLeaveTheCache) {
    FontSet fonts;
    TextCache texts(renderer_.get(), fonts);
    const TextImage& kept = texts.Get("1.23K", 20, LineAlignment::Center, 0);
    ASSERT_NE(kept.texture, nullptr);
    EXPECT_GE(kept.pixelSize, 20);
    EXPECT_LE(kept.pixelSize, 22); // the ladder rounds up by less than a tenth
    // A size within the same ladder step reuses the image.
    EXPECT_EQ(texts.Get("1.23K", 19.5f, LineAlignment::Center, 0).texture, kept.texture);
    texts.Get("old", 20, LineAlignment::Center, 0);
    for (int frame = 0; frame < 200; ++frame) {
        texts.Get("1.23K", 20, LineAlignment::Center, 0);
        texts.EndFrame();
    }
    EXPECT_EQ(texts.Size(), 1u);
}

} // namespace
} // namespace hailstone
