#include "foundation/catalogue_rows.hpp"
#include "foundation/labels.hpp"
#include "frontend/font_lookup.hpp"
#include "frontend/font_set.hpp"
#include "frontend/text_markup.hpp"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace hailstone {
namespace {

// A glyph image equal to the face's missing-glyph box means the character was not drawn.
bool DrawsAsMissingBox(TTF_Font* face, char32_t c) {
    const SDL_Color white{255, 255, 255, 255};
    // U+10FFFD is a private-use character no font here has: it always draws the box.
    SurfacePtr box(TTF_RenderGlyph32_Blended(face, 0x10FFFD, white));
    SurfacePtr glyph(TTF_RenderGlyph32_Blended(face, c, white));
    if (!box || !glyph) {
        return false;
    }
    if (box->w != glyph->w || box->h != glyph->h) {
        return false;
    }
    for (int y = 0; y < box->h; ++y) {
        const auto* a = static_cast<const uint8_t*>(box->pixels) + y * box->pitch;
        const auto* b = static_cast<const uint8_t*>(glyph->pixels) + y * glyph->pitch;
        if (std::memcmp(a, b, static_cast<std::size_t>(box->w) * 4) != 0) {
            return false;
        }
    }
    return true;
}

int InkedPixels(const SDL_Surface& surface) {
    int inked = 0;
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface.pixels) + y * surface.pitch;
        for (int x = 0; x < surface.w; ++x) {
            inked += row[x * 4 + 3] > 128 ? 1 : 0;
        }
    }
    return inked;
}

class FontSetTest : public ::testing::Test {
protected:
    FontSet fonts;
};

TEST_F(FontSetTest, KoreanJapaneseAndEnglishLabelsDrawNoMissingGlyphBox) {
    const std::string labels[] = {
        "레벨 업! 보상 12.5K 획득",
        "レベルアップ！報酬 12.5K を受け取る",
        "Level up! Reward 12.5K",
    };
    for (const std::string& label : labels) {
        for (bool bold : {false, true}) {
            const auto runs = fonts.Runs(label, bold);
            ASSERT_FALSE(runs.empty()) << label;
            for (const TextRun& run : runs) {
                TTF_Font* face = fonts.Face(run.font, bold, 32);
                for (char32_t c : DecodeUtf8(run.text)) {
                    EXPECT_TRUE(fonts.HasGlyph(run.font, bold, c))
                        << label << ": U+" << std::hex << static_cast<uint32_t>(c);
                    EXPECT_FALSE(DrawsAsMissingBox(face, c))
                        << label << ": U+" << std::hex << static_cast<uint32_t>(c);
                }
            }
            SurfacePtr rendered = fonts.Render(label, 32, bold);
            ASSERT_TRUE(rendered) << label;
            EXPECT_GT(InkedPixels(*rendered), 200) << label;
        }
    }
}

TEST_F(FontSetTest, TheBoxDetectorCatchesHangulInTheLatinFace) {
    // Guards the test above: without runs, the Latin face would draw boxes for these.
    TTF_Font* latin = fonts.Face(0, false, 32);
    EXPECT_TRUE(DrawsAsMissingBox(latin, U'레'));
    EXPECT_TRUE(DrawsAsMissingBox(latin, U'ア'));
    EXPECT_FALSE(DrawsAsMissingBox(latin, U'L'));
}

TEST_F(FontSetTest, MixedLabelSharesOneBaselineAcrossRuns) {
    // Both runs sit on one line: the composed label is no taller than the taller face's line.
    SurfacePtr mixed = fonts.Render("레벨 12", 40, false);
    SurfacePtr latin = fonts.Render("12", 40, false);
    SurfacePtr hangul = fonts.Render("레벨 ", 40, false);
    ASSERT_TRUE(mixed && latin && hangul);
    EXPECT_EQ(mixed->w, latin->w + hangul->w);
    EXPECT_LE(mixed->h, std::max(latin->h, hangul->h) + 8);
    EXPECT_FALSE(fonts.Render("", 40, false));
}

// Every text of the catalogue and of our own labels, in all three languages, has each of its
// characters in one of the faces, so none can come out as the missing-glyph box.
TEST_F(FontSetTest, EveryCatalogueTextHasAFaceForEachCharacter) {
    std::vector<std::string_view> texts;
    for (const CatalogueRow& row : kCatalogueRows) {
        texts.insert(texts.end(), {row.korean, row.japanese, row.english});
    }
    for (const Label& label : AllLabels()) {
        texts.insert(texts.end(), {label.korean, label.japanese, label.english});
    }
    for (std::string_view text : texts) {
        for (const StyledChar& c : ParseBoldMarkup(text, false)) {
            if (c.c == U'\n') {
                continue;
            }
            const bool found = fonts.HasGlyph(0, c.bold, c.c) || fonts.HasGlyph(1, c.bold, c.c);
            EXPECT_TRUE(found) << text << ": U+" << std::hex << static_cast<uint32_t>(c.c);
        }
    }
}

TEST_F(FontSetTest, BoldMarkupDrawsItsPartBoldAndTheTagsNotAtAll) {
    SurfacePtr marked = fonts.Render("use<b> BOOSTERS</ b > to", 32, false);
    SurfacePtr regular = fonts.Render("use BOOSTERS to", 32, false);
    SurfacePtr bold = fonts.Render("use BOOSTERS to", 32, true);
    ASSERT_TRUE(marked && regular && bold);
    // The bold cut is wider: the marked label lies between the two, far from one with tags shown.
    EXPECT_GT(marked->w, regular->w);
    EXPECT_LT(marked->w, bold->w);
    EXPECT_GT(InkedPixels(*marked), InkedPixels(*regular));
}

TEST_F(FontSetTest, WrappedKoreanAndJapaneseStayWithinTheirWidth) {
    for (std::string_view text : {kCatalogueRows[28].korean, kCatalogueRows[28].japanese}) {
        SurfacePtr wrapped = fonts.Render(text, 28, false, LineAlignment::Center, 420);
        SurfacePtr unwrapped = fonts.Render(text, 28, false, LineAlignment::Center, 0);
        ASSERT_TRUE(wrapped && unwrapped);
        EXPECT_LE(wrapped->w, 420) << text;
        // Three paragraphs, each too long for the width: more than three lines.
        EXPECT_GT(wrapped->h, unwrapped->h + fonts.LineSkip(28) / 2) << text;
    }
}

TEST_F(FontSetTest, BoldKoreanAndJapaneseComeFromABoldCutNotEmboldened) {
    TTF_Font* regular = fonts.Face(1, false, 40);
    TTF_Font* bold = fonts.Face(1, true, 40);
    ASSERT_NE(regular, bold);
    EXPECT_STREQ(TTF_FontFaceStyleName(bold), "Bold");
    for (const char* text : {"퀘스트 레벨", "クエスト レベル"}) {
        SurfacePtr drawn = fonts.Render(text, 40, true);
        SurfacePtr thin = fonts.Render(text, 40, false);
        ASSERT_TRUE(drawn && thin) << text;
        EXPECT_GT(InkedPixels(*drawn), InkedPixels(*thin)) << text;
    }
}

TEST_F(FontSetTest, AKoreanLineIsNoTallerThanTheLineTheLayoutPlansFor) {
    // Noto's own line is a quarter taller than its em box; every size keeps the planned height.
    for (int size : {18, 42, 96}) {
        const int planned = static_cast<int>(std::ceil(size * kCjkHeightPerEm));
        SurfacePtr line = fonts.Render("퀘스트 レベル 12", size, true);
        ASSERT_TRUE(line);
        EXPECT_LE(line->h, planned) << size;
        EXPECT_EQ(fonts.Measure("퀘스트\nレベル", size, false).height,
                  fonts.LineSkip(size) + planned)
            << size;
        EXPECT_LE(fonts.LineSkip(size), planned) << size;
    }
}

TEST(FontSetFiles, WithoutABoldCjkCutBoldCjkIsTheRegularEmboldened) {
    FontFiles files = FontFiles::Installed();
    files.cjkBold = {};
    FontSet fonts(files);
    EXPECT_EQ(fonts.Face(1, true, 40), fonts.Face(1, false, 40));
    SurfacePtr bold = fonts.Render("퀘스트", 40, true);
    SurfacePtr regular = fonts.Render("퀘스트", 40, false);
    ASSERT_TRUE(bold && regular);
    EXPECT_GT(InkedPixels(*bold), InkedPixels(*regular));
}

TEST(FontSetFiles, AMissingOrBrokenFontIsFoundAtOnceAndNamesItsPackage) {
    const std::filesystem::path broken =
        std::filesystem::path(::testing::TempDir()) / "NotAFont.ttf";
    std::ofstream(broken) << "this is no font";
    // An empty path is a font fontconfig did not find.
    // A bold cut that is named but missing or broken is a fault too, unlike one not found.
    for (FontFile FontFiles::*face : {&FontFiles::cjk, &FontFiles::cjkBold}) {
        for (const std::filesystem::path& path :
             {std::filesystem::path("/nonexistent/NotoSansCJK-Bold.ttc"), broken,
              std::filesystem::path()}) {
            if (face == &FontFiles::cjkBold && path.empty()) {
                continue;
            }
            FontFiles files = FontFiles::Installed();
            files.*face = {path, "fonts-noto-cjk"};
            try {
                FontSet fonts(files);
                FAIL() << path << " must not be taken for a font";
            } catch (const FontMissing& error) {
                const std::string message = error.what();
                EXPECT_NE(message.find(path.string()), std::string::npos) << message;
                EXPECT_NE(message.find("fonts-noto-cjk"), std::string::npos) << message;
            }
        }
    }
    std::filesystem::remove(broken);
}

TEST(FontLookup, FindsTheFamilyAskedForAndOnlyAFaceWithEveryCharacterAskedFor) {
    const std::optional<FoundFont> regular = FindFont({"DejaVu Sans", false, U"A1"});
    const std::optional<FoundFont> bold = FindFont({"DejaVu Sans", true, U"A1"});
    ASSERT_TRUE(regular && bold);
    EXPECT_EQ(regular->path.filename(), "DejaVuSans.ttf");
    EXPECT_EQ(bold->path.filename(), "DejaVuSans-Bold.ttf");
    // Hangul and kana together: the face found has both (DroidSansFallbackFull has no Hangul).
    const std::optional<FoundFont> cjk = FindFont({"", false, U"레벨あア報"});
    ASSERT_TRUE(cjk);
    EXPECT_NE(cjk->path.filename(), "DroidSansFallbackFull.ttf");
    // A collection's face: its index picks the Japanese face out of Noto's regular and bold.
    const std::optional<FoundFont> noto = FindFont({"Noto Sans CJK JP", true, U"레벨あア報"});
    ASSERT_TRUE(noto);
    EXPECT_EQ(noto->path.filename(), "NotoSansCJK-Bold.ttc");
    EXPECT_EQ(noto->index, 0);
    // No installed font has a private-use character, nor is a family nobody made.
    EXPECT_FALSE(FindFont({"", false, U"\U0010FFFD"}));
    EXPECT_FALSE(FindFont({"No Such Family Anywhere", false, U"A"}));
}

} // namespace
} // namespace hailstone
