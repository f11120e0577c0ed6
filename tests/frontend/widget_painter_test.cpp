// The interface painter on a software renderer over a plain surface: what an opaque widget over
// the whole window hides is not drawn, is readied in the frames after, and shows at once when the
// cover goes.
#include "engine/scene.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/font_set.hpp"
#include "frontend/picture_book.hpp"
#include "frontend/quad_painter.hpp"
#include "frontend/sdl_handles.hpp"
#include "frontend/text_cache.hpp"
#include "frontend/widget_painter.hpp"
#include "scene/widget_builders.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hailstone {
namespace {

constexpr int kWidth = 108;
constexpr int kHeight = 192;
constexpr Color kCoverBlue{0.16f, 0.47f, 0.96f, 1.0f};
constexpr Color kLabelRed{1.0f, 0.0f, 0.0f, 1.0f};

// A canvas with a red label and a rounded green button under a cover that may hide them.
struct CoveredInterface {
    Scene scene;
    GameObject* cover = nullptr;

    CoveredInterface(Color coverColor, const std::string& coverSprite, float coverTurn) {
        scene.input.SetScreenSize({kWidth, kHeight});
        GameObject& canvas = MakeCanvas(scene);
        GameObject& label =
            AnchoredWidget(scene, "Label", canvas, {0.5f, 0.75f}, {0, 0}, {900.0f, 200.0f});
        auto& text = label.AddComponent<UiText>();
        text.text = "HIDDEN";
        text.fontSize = 160.0f;
        text.color = kLabelRed;
        GameObject& button =
            AnchoredWidget(scene, "Button", canvas, {0.5f, 0.25f}, {0, 0}, {600.0f, 300.0f});
        AddImage(button, {0.1f, 0.8f, 0.2f, 1.0f}, "rounded");

        cover = &StretchedWidget(scene, "Cover", canvas);
        AddImage(*cover, coverColor, coverSprite);
        cover->SetLocalRotation(coverTurn);
        GameObject& title =
            AnchoredWidget(scene, "Title", *cover, {0.5f, 0.5f}, {0, 0}, {900.0f, 200.0f});
        auto& titleText = title.AddComponent<UiText>();
        titleText.text = "TITLE";
        titleText.fontSize = 130.0f;
        titleText.color = Color::White();
    }
};

class WidgetPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = MakeRgbaSurface(kWidth, kHeight);
        renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        ASSERT_TRUE(renderer_) << SDL_GetError();
        SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
        pictures_ = std::make_unique<PictureBook>(renderer_.get());
        texts_ = std::make_unique<TextCache>(renderer_.get(), fonts_);
        quads_ = std::make_unique<QuadPainter>(renderer_.get());
        painter_ = std::make_unique<WidgetPainter>(*quads_, *pictures_, *texts_);
    }

    // One frame on a black ground.
    void Frame(Scene& scene) {
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
        painter_->Draw(scene, {kWidth, kHeight});
        SDL_RenderFlush(renderer_.get());
        texts_->EndFrame();
    }

    // Pixels within `tolerance` of `color` in every channel.
    int CountNear(Color color, int tolerance) const {
        const SDL_Color want = ToSdlColor(color);
        int count = 0;
        for (int y = 0; y < kHeight; ++y) {
            const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* p = row + x * 4;
                count += std::abs(p[0] - want.r) <= tolerance &&
                                 std::abs(p[1] - want.g) <= tolerance &&
                                 std::abs(p[2] - want.b) <= tolerance
                             ? 1
                             : 0;
            }
        }
        return count;
    }

    std::vector<uint8_t> Pixels() const {
        const auto* bytes = static_cast<const uint8_t*>(surface_->pixels);
        return {bytes, bytes + static_cast<std::size_t>(surface_->pitch) * kHeight};
    }

    FontSet fonts_;
    SurfacePtr surface_;
    RendererPtr renderer_;
    std::unique_ptr<PictureBook> pictures_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<QuadPainter> quads_;
    std::unique_ptr<WidgetPainter> painter_;
};

TEST_F(WidgetPainterTest, AnOpaqueCoverHidesWhatIsUnderItAndItIsReadiedBeforeTheCoverGoes) {
    CoveredInterface covered(kCoverBlue, "square", 0.0f);
    Frame(covered.scene);
    const std::vector<uint8_t> firstFrame = Pixels();
    // Only the cover's own title was rendered, and the window shows the cover with its title.
    EXPECT_EQ(texts_->Misses(), 1u);
    EXPECT_GT(CountNear(kCoverBlue, 2), kWidth * kHeight * 3 / 4);
    EXPECT_GT(CountNear(Color::White(), 40), 20);
    EXPECT_EQ(CountNear(kLabelRed, 40), 0);

    // The next frames ready the hidden label without showing it.
    for (int frame = 0; frame < 20; ++frame) {
        Frame(covered.scene);
    }
    EXPECT_EQ(texts_->Misses(), 2u);
    EXPECT_EQ(Pixels(), firstFrame);

    // Uncovered, the label and the button show without anything rendered anew.
    covered.cover->SetActive(false);
    Frame(covered.scene);
    EXPECT_EQ(texts_->Misses(), 2u);
    EXPECT_GT(CountNear(kLabelRed, 40), 20);
    EXPECT_GT(CountNear({0.1f, 0.8f, 0.2f, 1.0f}, 10), 200);
}

TEST_F(WidgetPainterTest, ACoverThatLetsAnythingThroughHidesNothing) {
    struct Case {
        const char* name;
        Color color;
        const char* sprite;
        float turn;
    };
    const std::vector<Case> cases = {
        {"translucent", {0.16f, 0.47f, 0.96f, 0.9f}, "square", 0.0f},
        {"rounded corners", kCoverBlue, "rounded", 0.0f},
        {"turned", kCoverBlue, "square", 10.0f},
    };
    for (const Case& c : cases) {
        SetUp();
        CoveredInterface covered(c.color, c.sprite, c.turn);
        Frame(covered.scene);
        EXPECT_EQ(texts_->Misses(), 2u) << c.name;
    }
}

} // namespace
} // namespace hailstone
