#include "foundation/language_mgr.hpp"

#include "engine/log.hpp"

#include <array>
#include <string_view>

namespace hailstone {

namespace {

// Rows without a text of their own yet are empty.
constexpr std::array<std::string_view, LanguageMgr::kRowCount> kEnglish{
    "UPGRADES",
    "QUESTS",
    "BOOSTERS",
    "Block Speed",
    "set the blocks' speed",
    "Ball Damage",
    "Max Ball Num",
    "Tap Damage",
    "Ball Speed",
    "Fire Rate",
    "Offline Earning",
    "Reward:",
    "COMPLETE",
    "Complete 3 LEVELS",
    "Destroy 500 blocks",
    "Deal 7.500 TAP damage",
    "Use 5 BOOSTERS",
    "Destroy 150 blocks with lasers",
    "Destroy 3000 blocks",
    "Complete 5 LEVELS",
    "Destroy 15 BOSSES",
    "TAP DAMAGE level 20",
    "Do 100 PERFECT WAVE",
    "LEVEL UP!",
    "Bonus reward",
    "COLLECT",
    "DOUBLE",
    "Welcome to the first level :)",
    "Touch to aim and shoot or Tap on the blocks to pop them\n"
    "Upgrade your stats and use<b> BOOSTERS</ b > to reach higher levels\n"
    "Don't let the blocks to reach the bottom!",
    "Collect Money",
    "get a huge amount of money",
    "Penta earnings",
    "get 5x more money for 2 minutes",
    "Tap Booster",
    "5x tap damage for 1min",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "", // rows 35 .. 46
    "Ads",
    "Do you want to exit the game?",
    "Yes",
    "No",
    "You ran out of points",
    "TRY AGAIN",
    "OFFLINE INCOME",
    "OH  YEAH!",
    "DOUBLE",
    "Boost activated",
    "Reward Collected",
    "Boost activated",
    "Tap boost activated",
    "", // row 60
    " collected",
};

} // namespace

Ref<LanguageMgr> LanguageMgr::current;

void LanguageMgr::OnCreate() {
    if (current) {
        Log::Error("not Single LanguageMgr");
        return;
    }
    current = RefTo<LanguageMgr>();
}

std::string LanguageMgr::GetMsg(int32_t iIndex) const {
    return GetEnglish(iIndex);
}

std::string LanguageMgr::GetEnglish(int32_t iIndex) const {
    if (iIndex < 0 || iIndex >= kRowCount) {
        return "none";
    }
    return std::string(kEnglish[static_cast<size_t>(iIndex)]);
}

} // namespace hailstone
