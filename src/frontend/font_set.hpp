// The fonts the game draws with, found through fontconfig, and text rendered from them in runs,
// one per script.
#pragma once

#include "frontend/mapped_file.hpp"
#include "frontend/sdl_handles.hpp"
#include "frontend/text_markup.hpp"
#include "frontend/text_runs.hpp"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hailstone {

// A font file (the face at `index` in a collection) and the Debian package that installs it, so a
// missing font can be named with its remedy. An empty path is a font that was not found.
struct FontFile {
    std::filesystem::path path;
    std::string package;
    int index = 0;
};

// The faces: Latin letters and digits, and Hangul with kana and kanji, each regular and bold.
// Order matters: a character goes to the first face that has it. A CJK bold with an empty path
// (not installed) is drawn as the regular CJK face emboldened.
struct FontFiles {
    FontFile latin;
    FontFile latinBold;
    FontFile cjk;
    FontFile cjkBold;

    // The installed files, as fontconfig finds them.
    static FontFiles Installed();
};

// Thrown when a font file is missing or unreadable; the message names the file and its package.
class FontMissing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class LineAlignment { Left, Center, Right };

// How a text lies out at a size: its lines as Render breaks them, and the size of the whole.
struct TextMeasure {
    std::vector<std::u32string> lines;
    int width = 0;  // pixels, of the widest line
    int height = 0; // pixels, of all lines
};

// Scenes give text sizes as line heights; fonts are opened by em size, and a line of these faces
// is about this much taller than its em.
inline constexpr float kLineHeightPerEm = 1.17f;

// The most a CJK face's line reaches above and below the baseline, in ems. Hangul, kana and kanji
// fill an em box of about 0.88 above and 0.12 below; a face with a taller line (Noto Sans CJK's
// reaches 1.16 above and 0.29 below, for marks these texts never use) is cut to this box, so a
// text is as tall in every language and every CJK face as the layout planned it.
inline constexpr double kCjkAscentPerEm = 1918.0 / 2048.0;
inline constexpr double kCjkHeightPerEm = 2401.0 / 2048.0;

class FontSet {
public:
    // Checks that every face's file is there and is a font; throws FontMissing when one is not.
    // Faces open on first use (and throw FontMissing then if they still cannot be read).
    explicit FontSet(FontFiles files = FontFiles::Installed());
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // The text cut into runs: font index 0 is the Latin face (regular or bold as asked), 1 the CJK
    // face.
    std::vector<TextRun> Runs(std::string_view text, bool bold);

    // White text on a transparent RGBA surface, `pixelSize` pixels per em, `bold` or regular, with
    // <b> ... </b> drawing a part bold (text_markup.hpp). Runs lie side by side on one shared
    // baseline; "\n" starts a new line, and lines longer than `wrapWidth` pixels (when above 0)
    // break between words, or between any two CJK characters. Lines are aligned within the widest
    // one. Empty text gives a null surface.
    SurfacePtr Render(std::string_view text, int pixelSize, bool bold,
                      LineAlignment alignment = LineAlignment::Left, int wrapWidth = 0);

    // The lines and size Render gives the same text, without drawing it.
    TextMeasure Measure(std::string_view text, int pixelSize, bool bold, int wrapWidth = 0);

    // Distance between baselines of two lines.
    int LineSkip(int pixelSize);

    // The face for run index `font` at a size; opened on first use and kept.
    TTF_Font* Face(std::size_t font, bool bold, int pixelSize);

    // Whether the face for run index `font` has a glyph for the character.
    bool HasGlyph(std::size_t font, bool bold, char32_t codePoint);

private:
    // A face's line: how far it reaches above the baseline, and its whole height, in pixels.
    struct LineBox {
        int ascent = 0;
        int height = 0;
    };
    LineBox BoxOf(std::size_t font, int pixelSize);
    const FontFile& FileFor(std::size_t font, bool bold) const;
    // Whether a bold run of face `font` is drawn emboldened, having no bold cut of its own.
    bool Emboldens(std::size_t font, bool bold) const;
    static void CheckReadable(const FontFile& file);
    TTF_Font* Open(const FontFile& file, int pixelSize);
    // One line, no wrapping.
    SurfacePtr RenderLine(const StyledText& line, int pixelSize);
    int LineWidth(const StyledText& line, int pixelSize);
    std::vector<StyledText> Wrap(const StyledText& paragraph, int pixelSize, int wrapWidth);
    std::vector<StyledText> WrapGreedily(const StyledText& paragraph, int pixelSize, int wrapWidth);
    // The text's paragraphs, each wrapped at `wrapWidth`.
    std::vector<StyledText> Lines(std::string_view text, int pixelSize, bool bold, int wrapWidth);

    FontFiles files_;
    // Each file once, shared by its faces at every size; declared first, so it goes last.
    std::map<std::string, MappedFile> mapped_;
    std::map<std::pair<std::string, int>, FontPtr> faces_;
};

} // namespace hailstone
