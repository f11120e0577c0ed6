#include "frontend/font_lookup.hpp"

#if HAILSTONE_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#include <memory>
#endif

namespace hailstone {

#if HAILSTONE_HAS_FONTCONFIG

namespace {

struct PatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetFree {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
struct CharSetFree {
    void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternFree>;

const FcChar8* Text(const std::string& text) {
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

bool IsFamily(FcPattern* font, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, Text(family)) == 0) {
            return true;
        }
    }
    return false;
}

bool IsBold(FcPattern* font) {
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    return weight >= FC_WEIGHT_DEMIBOLD;
}

} // namespace

std::optional<FoundFont> FindFont(const FontQuery& query) {
    // Loads the system's configuration once per process; later calls find it loaded.
    if (FcInit() == FcFalse) {
        return std::nullopt;
    }
    FcConfig* config = FcConfigGetCurrent();
    PatternPtr pattern(FcPatternCreate());
    if (!query.family.empty()) {
        FcPatternAddString(pattern.get(), FC_FAMILY, Text(query.family));
    }
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, query.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    std::unique_ptr<FcCharSet, CharSetFree> wanted(FcCharSetCreate());
    for (char32_t c : query.mustHave) {
        FcCharSetAddChar(wanted.get(), c);
    }
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcFontSet, FontSetFree> ranked(
        FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
    std::optional<FoundFont> found;
    for (int i = 0; ranked && i < ranked->nfont && !found; ++i) {
        FcPattern* font = ranked->fonts[i];
        FcCharSet* has = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        FcBool outline = FcFalse;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
            FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch ||
            FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline) {
            continue;
        }
        // A sort ranks every font; only one that is what was asked for will do.
        if ((!query.family.empty() && !IsFamily(font, query.family)) ||
            IsBold(font) != query.bold || !FcCharSetIsSubset(wanted.get(), has)) {
            continue;
        }
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        found = FoundFont{reinterpret_cast<const char*>(file), index};
    }
    return found;
}

#else

// A target without fontconfig (the browser page) carries its fonts in a file system of its own:
// DejaVu at the paths Debian installs it to, and the CJK face cut out of Debian's Noto
// collections, beside them, in its own file.
std::optional<FoundFont> FindFont(const FontQuery& query) {
    if (query.family == "DejaVu Sans") {
        return FoundFont{query.bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                    : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    }
    return FoundFont{query.bold ? "/usr/share/fonts/opentype/noto/NotoSansCJKjp-Bold.otf"
                                : "/usr/share/fonts/opentype/noto/NotoSansCJKjp-Regular.otf"};
}

#endif

} // namespace hailstone
