// The message catalogue: the game's texts by row. For now it answers in English only.
#pragma once

#include "engine/component.hpp"
#include "engine/ref.hpp"

#include <cstdint>
#include <string>

namespace hailstone {

class LanguageMgr : public Component {
public:
    // The first catalogue holder created; a second one is refused and logged.
    static Ref<LanguageMgr> current;

    static constexpr int32_t kRowCount = 62;

    void OnCreate() override;

    // The text of row `iIndex`; "none" for a row outside 0 .. 61.
    std::string GetMsg(int32_t iIndex) const;
    std::string GetEnglish(int32_t iIndex) const;
};

} // namespace hailstone
