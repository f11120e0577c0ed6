// Our own labels beyond the message catalogue's 62 rows, each in the three languages and looked up
// by name through LanguageMgr::GetLabel. Adding one is one line in labels.cpp.
#pragma once

#include <span>
#include <string_view>

namespace hailstone {

struct Label {
    std::string_view name; // how code and the scene ask for it, e.g. "settings.language.device"
    std::string_view korean;
    std::string_view japanese;
    std::string_view english;
};

// Every label, in the order of labels.cpp; names are unique.
std::span<const Label> AllLabels();

// The label called `name`, or nullptr when there is none.
const Label* FindLabel(std::string_view name);

} // namespace hailstone
