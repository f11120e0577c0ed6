#include "frontend/font_set.hpp"

#include <algorithm>

namespace hailstone {

namespace {

// Glyph coverage does not depend on the size; any opened size answers it.
constexpr int kProbeSize = 16;
constexpr std::size_t kFaceCount = 2;

} // namespace

FontFiles FontFiles::Installed() {
    return {
        .latin = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core"},
        .latinBold = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "fonts-dejavu-core"},
        // Only this file of the package has the Hangul syllables; DroidSansFallbackFull lacks them.
        .cjk = {"/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf",
                "fonts-droid-fallback"},
    };
}

FontSet::FontSet(FontFiles files) : files_(std::move(files)) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        throw FontMissing(std::string("cannot start the font library: ") + TTF_GetError());
    }
    for (const FontFile* file : {&files_.latin, &files_.latinBold, &files_.cjk}) {
        Open(*file, kProbeSize);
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
    return files_.cjk;
}

TTF_Font* FontSet::Open(const FontFile& file, int pixelSize) {
    auto key = std::make_pair(file.path.string(), pixelSize);
    auto found = faces_.find(key);
    if (found != faces_.end()) {
        return found->second.get();
    }
    if (!std::filesystem::exists(file.path)) {
        throw FontMissing("font " + file.path.string() +
                          " is missing; install the Debian package " + file.package +
                          " (apt-get install " + file.package + ")");
    }
    FontPtr opened(TTF_OpenFont(file.path.string().c_str(), pixelSize));
    if (!opened) {
        throw FontMissing("font " + file.path.string() + " cannot be read (" + TTF_GetError() +
                          "); reinstall the Debian package " + file.package);
    }
    TTF_Font* face = opened.get();
    faces_.emplace(std::move(key), std::move(opened));
    return face;
}

TTF_Font* FontSet::Face(std::size_t font, bool bold, int pixelSize) {
    return Open(FileFor(font, bold), std::max(1, pixelSize));
}

bool FontSet::HasGlyph(std::size_t font, bool bold, char32_t codePoint) {
    // TTF_GlyphIsProvided32 answers a glyph index; 0 is the missing-glyph box.
    return TTF_GlyphIsProvided32(Face(font, bold, kProbeSize), codePoint) != 0;
}

std::vector<TextRun> FontSet::Runs(std::string_view text, bool bold) {
    return SplitIntoRuns(text, kFaceCount, [this, bold](std::size_t font, char32_t codePoint) {
        return HasGlyph(font, bold, codePoint);
    });
}

SurfacePtr FontSet::Render(std::string_view text, int pixelSize, bool bold) {
    const SDL_Color white{255, 255, 255, 255};
    struct Piece {
        SurfacePtr surface;
        int ascent = 0;
    };
    std::vector<Piece> pieces;
    int width = 0;
    int maxAscent = 0;
    for (const TextRun& run : Runs(text, bold)) {
        TTF_Font* face = Face(run.font, bold, pixelSize);
        // The CJK face has no bold cut; an emboldened regular keeps a mixed label even.
        TTF_SetFontStyle(face, bold && run.font != 0 ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        SurfacePtr rendered(TTF_RenderUTF8_Blended(face, run.text.c_str(), white));
        if (!rendered) {
            continue;
        }
        width += rendered->w;
        maxAscent = std::max(maxAscent, TTF_FontAscent(face));
        pieces.push_back({std::move(rendered), TTF_FontAscent(face)});
    }
    if (pieces.empty() || width == 0) {
        return nullptr;
    }
    int height = 0;
    for (const Piece& piece : pieces) {
        height = std::max(height, maxAscent - piece.ascent + piece.surface->h);
    }
    SurfacePtr out = MakeRgbaSurface(width, height);
    if (!out) {
        return nullptr;
    }
    SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    int x = 0;
    for (const Piece& piece : pieces) {
        SDL_SetSurfaceBlendMode(piece.surface.get(), SDL_BLENDMODE_NONE);
        SDL_Rect at{x, maxAscent - piece.ascent, piece.surface->w, piece.surface->h};
        SDL_BlitSurface(piece.surface.get(), nullptr, out.get(), &at);
        x += piece.surface->w;
    }
    return out;
}

} // namespace hailstone
