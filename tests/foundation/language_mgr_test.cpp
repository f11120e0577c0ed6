#include "engine/scene.hpp"
#include "foundation/language_mgr.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hailstone {
namespace {

TEST(LanguageMgrTest, RowsAnswerTheirTextAndOutOfRangeRowsAnswerNone) {
    Scene scene;
    scene.CreateObject("LanguageMgr").AddComponent<LanguageMgr>();
    const LanguageMgr& catalogue = *LanguageMgr::current;
    const std::vector<std::pair<int32_t, std::string>> rows{{0, "UPGRADES"},
                                                            {15, "Deal 7.500 TAP damage"},
                                                            {54, "OH  YEAH!"},
                                                            {56, "Boost activated"},
                                                            {57, "Reward Collected"},
                                                            {61, " collected"},
                                                            {62, "none"},
                                                            {-1, "none"}};
    for (const auto& [row, text] : rows) {
        EXPECT_EQ(catalogue.GetMsg(row), text) << "row " << row;
    }
}

TEST(LanguageMgrTest, ASecondCatalogueHolderIsRefusedAndTheFirstKeepsAnswering) {
    Scene scene;
    auto& first = scene.CreateObject("First").AddComponent<LanguageMgr>();
    scene.CreateObject("Second").AddComponent<LanguageMgr>();
    EXPECT_TRUE(LanguageMgr::current.Is(first));
}

} // namespace
} // namespace hailstone
