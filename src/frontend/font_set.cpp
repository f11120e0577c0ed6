#include "frontend/font_set.hpp"

#include "engine/core/log.hpp"
#include "frontend/font_lookup.hpp"
#include "frontend/line_breaks.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>

namespace hailstone {

namespace {

// Glyph coverage does not depend on the size; any opened size answers it.
constexpr int kProbeSize = 16;
// Font indexes run from 0, the Latin face, to 1, the CJK face; FileFor relies on the same
// numbering.
constexpr std::size_t kFaceCount = 2;

// A stretch of a line in one weight.
struct Span {
    std::string text; // UTF-8
    bool bold = false;
};

std::vector<Span> SpansOf(const StyledText& line) {
    std::vector<Span> spans;
    std::u32string current;
    for (std::size_t i = 0; i < line.size(); ++i) {
        current.push_back(line[i].c);
        // The end of the line is tested first, which keeps line[i + 1] in range. A span closes on
        // the last character before the weight changes, and an empty line gives no spans.
        if (i + 1 == line.size() || line[i + 1].bold != line[i].bold) {
            spans.push_back({EncodeUtf8(current), line[i].bold});
            current.clear();
        }
    }
    return spans;
}

void TrimTrailingSpaces(StyledText& line) {
    while (!line.empty() && line.back().c == U' ') {
        line.pop_back();
    }
}

constexpr const char* kLatinPackage = "fonts-dejavu-core";
constexpr const char* kCjkPackage = "fonts-noto-cjk";
constexpr const char* kCjkFallbackPackage = "fonts-wqy-microhei";
// Noto's Japanese face: its kana and kanji have the Japanese shapes, and its Hangul is the same
// in every one of the collection's faces.
constexpr const char* kCjkFamily = "Noto Sans CJK JP";

// The face fontconfig finds for the query, or an empty path that names the package to install.
FontFile Find(const FontQuery& query, const std::string& package) {
    const std::optional<FoundFont> found = FindFont(query);
    return found ? FontFile{found->path, package, found->index} : FontFile{{}, package};
}

} // namespace

FontFiles FontFiles::Installed() {
    // Any face with these has the Hangul syllables, the kana and the kanji the texts use; a face
    // with the same family name but without Hangul (DroidSansFallbackFull) is passed over.
    const std::u32string cjk = U"가힣레벨あアー報酬受取";
    FontFiles files{
        .latin = Find({"DejaVu Sans", false, U"A1"}, kLatinPackage),
        .latinBold = Find({"DejaVu Sans", true, U"A1"}, kLatinPackage),
        .cjk = Find({kCjkFamily, false, cjk}, kCjkPackage),
        .cjkBold = Find({kCjkFamily, true, cjk}, kCjkPackage),
    };
    // Without Noto, any face with these characters draws them (WenQuanYi Micro Hei), its bold
    // emboldened: texts still show in every language.
    if (files.cjk.path.empty()) {
        files.cjk = Find({"", false, cjk}, kCjkFallbackPackage);
        files.cjkBold = {};
    }
    return files;
}

FontSet::FontSet(FontFiles files) : files_(std::move(files)) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        throw FontMissing(std::string("cannot start the font library: ") + TTF_GetError());
    }
    // A face is opened when a text first needs it (a start in English never needs the CJK one);
    // here each file is only looked at, so a missing one is still found out at once.
    for (const FontFile* file : {&files_.latin, &files_.latinBold, &files_.cjk}) {
        CheckReadable(*file);
    }
    if (files_.cjkBold.path.empty()) {
        Log::Error("no bold CJK font was found through fontconfig; bold Korean and Japanese are "
                   "drawn emboldened (apt-get install " +
                   std::string(kCjkPackage) + ")");
    } else {
        CheckReadable(files_.cjkBold);
    }
}

FontSet::~FontSet() {
    // Fonts must close before the library does.
    faces_.clear();
}

const FontFile& FontSet::FileFor(std::size_t font, bool bold) const {
    if (font == 0) {
        return bold ? files_.latinBold : files_.latin;
    }
    return Emboldens(font, bold) || !bold ? files_.cjk : files_.cjkBold;
}

bool FontSet::Emboldens(std::size_t font, bool bold) const {
    return bold && font != 0 && files_.cjkBold.path.empty();
}

FontSet::LineBox FontSet::BoxOf(std::size_t font, int pixelSize) {
    TTF_Font* face = Face(font, false, pixelSize);
    LineBox box{TTF_FontAscent(face), TTF_FontHeight(face)};
    if (font != 0) {
        // The same rounding as the font library's, so a face whose line fits is kept exactly.
        const double em = std::max(1, pixelSize);
        box.ascent =
            std::min(box.ascent, static_cast<int>(std::ceil(em * kCjkAscentPerEm - 1.0 / 64)));
        box.height = std::min(box.height, static_cast<int>(std::ceil(em * kCjkHeightPerEm)));
    }
    return box;
}

void FontSet::CheckReadable(const FontFile& file) {
    if (file.path.empty()) {
        throw FontMissing("a font of the Debian package " + file.package +
                          " was not found through fontconfig; install it (apt-get install " +
                          file.package + ")");
    }
    if (!std::filesystem::exists(file.path)) {
        throw FontMissing("font " + file.path.string() +
                          " is missing; install the Debian package " + file.package +
                          " (apt-get install " + file.package + ")");
    }
    // Every TrueType or OpenType file starts with one of these four tags.
    char tag[4] = {};
    std::ifstream(file.path, std::ios::binary).read(tag, sizeof tag);
    const std::string_view start(tag, sizeof tag);
    if (start != std::string_view("\0\1\0\0", 4) && start != "true" && start != "OTTO" &&
        start != "ttcf") {
        throw FontMissing("font " + file.path.string() +
                          " cannot be read (not a TrueType or OpenType file); reinstall the "
                          "Debian package " +
                          file.package);
    }
}

TTF_Font* FontSet::Open(const FontFile& file, int pixelSize) {
    auto key = std::make_pair(file.path.string() + "#" + std::to_string(file.index), pixelSize);
    auto found = faces_.find(key);
    if (found != faces_.end()) {
        return found->second.get();
    }
    CheckReadable(file);
    const MappedFile& bytes = mapped_.try_emplace(file.path.string(), file.path).first->second;
    // SDL reads memory of at most INT_MAX bytes; a larger file (no font is) is read as a file.
    const bool inMemory =
        bytes.Data() != nullptr && bytes.Size() <= static_cast<std::size_t>(INT_MAX);
    SDL_RWops* source = inMemory ? SDL_RWFromConstMem(bytes.Data(), static_cast<int>(bytes.Size()))
                                 : SDL_RWFromFile(file.path.string().c_str(), "rb");
    FontPtr opened(TTF_OpenFontIndexRW(source, 1, pixelSize, file.index));
    if (!opened) {
        throw FontMissing("font " + file.path.string() + " cannot be read (" + TTF_GetError() +
                          "); reinstall the Debian package " + file.package);
    }
    TTF_Font* face = opened.get();
    faces_.emplace(std::move(key), std::move(opened));
    return face;
}

TTF_Font* FontSet::Face(std::size_t font, bool bold, int pixelSize) {
    // Sizes of 0 or less are raised to 1.
    return Open(FileFor(font, bold), std::max(1, pixelSize));
}

bool FontSet::HasGlyph(std::size_t font, bool bold, char32_t codePoint) {
    // TTF_GlyphIsProvided32 answers a glyph index; 0 is the missing-glyph box.
    return TTF_GlyphIsProvided32(Face(font, bold, kProbeSize), codePoint) != 0;
}

std::vector<TextRun> FontSet::Runs(std::string_view text, bool bold) {
    return SplitIntoRuns(text, kFaceCount, [this, bold](std::size_t font, char32_t codePoint) {
        // The CJK face draws only what the Latin face cannot, and the spaces between its words:
        // letters, digits and signs look the same in every language, whatever else it holds.
        if (font != 0 && codePoint != U' ' && HasGlyph(0, bold, codePoint)) {
            return false;
        }
        return HasGlyph(font, bold, codePoint);
    });
}

SurfacePtr FontSet::RenderLine(const StyledText& line, int pixelSize) {
    const SDL_Color white{255, 255, 255, 255};
    struct Piece {
        SurfacePtr surface;
        int ascent = 0; // of the face as drawn
        LineBox box;    // the part of it the line shows
    };
    std::vector<Piece> pieces;
    // The rows of a piece within its face's line box.
    auto Shown = [](const Piece& piece) {
        const int top = std::max(0, piece.ascent - piece.box.ascent);
        const int rows = std::min(piece.surface->h - top, piece.box.height);
        return SDL_Rect{0, top, piece.surface->w, std::max(0, rows)};
    };
    int width = 0;
    int maxAscent = 0;
    for (const Span& span : SpansOf(line)) {
        for (const TextRun& run : Runs(span.text, span.bold)) {
            TTF_Font* face = Face(run.font, span.bold, pixelSize);
            // Without a bold CJK cut, an emboldened regular keeps a mixed label even.
            TTF_SetFontStyle(face,
                             Emboldens(run.font, span.bold) ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
            SurfacePtr rendered(TTF_RenderUTF8_Blended(face, run.text.c_str(), white));
            if (!rendered) {
                continue;
            }
            width += rendered->w;
            LineBox box = BoxOf(run.font, pixelSize);
            if (box.ascent == TTF_FontAscent(face) && box.height == TTF_FontHeight(face)) {
                box.height = rendered->h; // a face whose line fits is shown whole
            }
            maxAscent = std::max(maxAscent, box.ascent);
            pieces.push_back({std::move(rendered), TTF_FontAscent(face), box});
        }
    }
    if (pieces.empty() || width == 0) {
        return nullptr;
    }
    int height = 0;
    for (const Piece& piece : pieces) {
        height = std::max(height, maxAscent - piece.box.ascent + Shown(piece).h);
    }
    SurfacePtr out = MakeRgbaSurface(width, height);
    if (!out) {
        return nullptr;
    }
    SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    int x = 0;
    for (const Piece& piece : pieces) {
        SDL_SetSurfaceBlendMode(piece.surface.get(), SDL_BLENDMODE_NONE);
        SDL_Rect shown = Shown(piece);
        SDL_Rect at{x, maxAscent - piece.box.ascent, shown.w, shown.h};
        SDL_BlitSurface(piece.surface.get(), &shown, out.get(), &at);
        x += piece.surface->w;
    }
    return out;
}

} // namespace hailstone

namespace hailstone {

int FontSet::LineWidth(const StyledText& line, int pixelSize) {
    int width = 0;
    for (const Span& span : SpansOf(line)) {
        for (const TextRun& run : Runs(span.text, span.bold)) {
            TTF_Font* face = Face(run.font, span.bold, pixelSize);
            TTF_SetFontStyle(face,
                             Emboldens(run.font, span.bold) ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
            int w = 0;
            int h = 0;
            if (TTF_SizeUTF8(face, run.text.c_str(), &w, &h) == 0) {
                width += w;
            }
        }
    }
    return width;
}

int FontSet::LineSkip(int pixelSize) {
    // The CJK faces' lines are as tall as they are high: no gap between lines.
    return std::max(TTF_FontLineSkip(Face(0, false, pixelSize)), BoxOf(1, pixelSize).height);
}

namespace {

std::size_t Letters(const StyledText& line) {
    return static_cast<std::size_t>(
        std::count_if(line.begin(), line.end(), [](const StyledChar& c) { return c.c != U' '; }));
}

} // namespace

std::vector<StyledText> FontSet::Wrap(const StyledText& paragraph, int pixelSize, int wrapWidth) {
    std::vector<StyledText> lines = WrapGreedily(paragraph, pixelSize, wrapWidth);
    // A last line of one character reads as a fault ("壊そ" / "う"): the lines are made a little
    // shorter, so that more than it comes down, while that does not cost another line.
    for (int step = 1; step <= 4 && lines.size() > 1 && Letters(lines.back()) == 1; ++step) {
        std::vector<StyledText> shorter =
            WrapGreedily(paragraph, pixelSize, wrapWidth * (20 - step) / 20);
        if (shorter.size() == lines.size() && Letters(shorter.back()) > 1) {
            return shorter;
        }
    }
    return lines;
}

std::vector<StyledText> FontSet::WrapGreedily(const StyledText& paragraph, int pixelSize,
                                              int wrapWidth) {
    if (wrapWidth <= 0 || LineWidth(paragraph, pixelSize) <= wrapWidth) {
        return {paragraph};
    }
    // Pieces that may not be split: from one place a line may start to the next.
    std::u32string plain;
    plain.reserve(paragraph.size());
    for (const StyledChar& c : paragraph) {
        plain.push_back(c.c);
    }
    const std::vector<bool> starts = LineStarts(plain);
    std::vector<StyledText> pieces;
    StyledText piece;
    for (std::size_t i = 0; i < paragraph.size(); ++i) {
        if (starts[i] && !piece.empty()) {
            pieces.push_back(std::move(piece));
            piece.clear();
        }
        piece.push_back(paragraph[i]);
    }
    if (!piece.empty()) {
        pieces.push_back(std::move(piece));
    }
    std::vector<StyledText> lines;
    StyledText line;
    for (const StyledText& next : pieces) {
        StyledText candidate = line;
        candidate.insert(candidate.end(), next.begin(), next.end());
        StyledText trimmed = candidate;
        TrimTrailingSpaces(trimmed);
        if (!line.empty() && LineWidth(trimmed, pixelSize) > wrapWidth) {
            TrimTrailingSpaces(line);
            lines.push_back(std::move(line));
            line = next;
        } else {
            line = std::move(candidate);
        }
    }
    TrimTrailingSpaces(line);
    lines.push_back(std::move(line));
    return lines;
}

std::vector<StyledText> FontSet::Lines(std::string_view text, int pixelSize, bool bold,
                                       int wrapWidth) {
    const StyledText styled = ParseBoldMarkup(text, bold);
    std::vector<StyledText> lines;
    auto paragraphStart = styled.begin();
    while (true) {
        auto paragraphEnd = std::find_if(paragraphStart, styled.end(),
                                         [](const StyledChar& c) { return c.c == U'\n'; });
        for (StyledText& line :
             Wrap(StyledText(paragraphStart, paragraphEnd), pixelSize, wrapWidth)) {
            lines.push_back(std::move(line));
        }
        if (paragraphEnd == styled.end()) {
            break;
        }
        paragraphStart = paragraphEnd + 1;
    }
    return lines;
}

TextMeasure FontSet::Measure(std::string_view text, int pixelSize, bool bold, int wrapWidth) {
    TextMeasure measure;
    if (text.empty()) {
        return measure;
    }
    int tallest = 0;
    for (std::size_t font = 0; font < kFaceCount; ++font) {
        tallest = std::max(tallest, BoxOf(font, pixelSize).height);
    }
    for (const StyledText& line : Lines(text, pixelSize, bold, wrapWidth)) {
        std::u32string plain;
        for (const StyledChar& c : line) {
            plain.push_back(c.c);
        }
        measure.lines.push_back(std::move(plain));
        measure.width = std::max(measure.width, LineWidth(line, pixelSize));
    }
    measure.height = LineSkip(pixelSize) * static_cast<int>(measure.lines.size() - 1) + tallest;
    return measure;
}

SurfacePtr FontSet::Render(std::string_view text, int pixelSize, bool bold, LineAlignment alignment,
                           int wrapWidth) {
    const std::vector<StyledText> lines = Lines(text, pixelSize, bold, wrapWidth);
    if (lines.size() == 1) {
        return RenderLine(lines.front(), pixelSize);
    }
    std::vector<SurfacePtr> rendered;
    int width = 0;
    for (const StyledText& line : lines) {
        rendered.push_back(RenderLine(line, pixelSize));
        if (rendered.back()) {
            width = std::max(width, rendered.back()->w);
        }
    }
    const int skip = LineSkip(pixelSize);
    int height = skip * static_cast<int>(lines.size() - 1);
    if (rendered.back()) {
        height += rendered.back()->h;
    } else {
        height += skip;
    }
    if (width == 0 || height <= 0) {
        return nullptr;
    }
    SurfacePtr out = MakeRgbaSurface(width, height);
    if (!out) {
        return nullptr;
    }
    SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        if (!rendered[i]) {
            continue;
        }
        const int free = width - rendered[i]->w;
        const int x = alignment == LineAlignment::Left     ? 0
                      : alignment == LineAlignment::Center ? free / 2
                                                           : free;
        // Blended, since a tall line may reach into the next one's space.
        SDL_SetSurfaceBlendMode(rendered[i].get(), SDL_BLENDMODE_BLEND);
        SDL_Rect at{x, skip * static_cast<int>(i), rendered[i]->w, rendered[i]->h};
        SDL_BlitSurface(rendered[i].get(), nullptr, out.get(), &at);
    }
    return out;
}

} // namespace hailstone
