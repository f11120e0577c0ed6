// Every screen of the game opened in turn, in each language and at each phone size, and the
// interface looked at with the layout check: what `hailstone --check-layout` and the suite run.
#pragma once

#include "engine/core/vec2.hpp"
#include "foundation/system_language.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace hailstone {

class FontSet;

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// 540 x 960, a small phone, a tall one and a landscape window.
std::vector<ScreenSize> CheckedScreenSizes();
std::vector<Language> CheckedLanguages();
// The names of the screens the check opens, in order.
std::vector<std::string> CheckedScreens();

struct LayoutCheckOptions {
    std::vector<ScreenSize> sizes = CheckedScreenSizes();
    std::vector<Language> languages = CheckedLanguages();
    std::vector<std::string> screens = CheckedScreens();
};

class Scene;

// Opens the screen `name` (one of CheckedScreens) once the game in `scene` has woken behind its
// loading screen; an unknown name opens nothing.
void OpenScreenWhenAwake(Scene& scene, const std::string& name);

// Opens each screen in a game of its own, checks it and prints one line per screen, language
// and size, then one line per problem found. Returns the number of problems.
int CheckLayout(FontSet& fonts, const LayoutCheckOptions& options, std::ostream& out);

} // namespace hailstone
