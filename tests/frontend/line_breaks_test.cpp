// Where lines may break, through the breaker the build has: this file also builds with the plainer
// rules a page without libunibreak uses, so both keep to the same table.
#include "frontend/line_breaks.hpp"
#include "frontend/text_runs.hpp"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

// The plainer rules' build names its cases apart.
#ifdef HAILSTONE_PLAIN_LINE_BREAKS
#define LINE_BREAKS_TEST PlainLineBreaksTest
#else
#define LINE_BREAKS_TEST LineBreaksTest
#endif

namespace hailstone {
namespace {

// The text with a "/" where a line may start.
std::string Marked(const std::string& text) {
    const std::u32string decoded = DecodeUtf8(text);
    const std::vector<bool> starts = LineStarts(decoded);
    std::u32string marked;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        if (starts[i]) {
            marked += U'/';
        }
        marked += decoded[i];
    }
    return EncodeUtf8(marked);
}

struct Case {
    const char* text;
    const char* marked;
};

// The game's own Japanese texts that used to break inside a word ("壊/そう", "目指そ/う", "10/分",
// "満/タン"): now only between phrases, after punctuation and at blanks.
TEST(LINE_BREAKS_TEST, JapaneseBreaksBetweenPhrasesOnly) {
    const std::vector<Case> cases{
        {"タッチで狙って発射、またはブロックをタップして壊そう",
         "タッチで/狙って/発射、/または/ブロックを/タップして/壊そう"},
        {"ステータスを強化してブースターを使い、さらに上のレベルを目指そう",
         "ステータスを/強化して/ブースターを/使い、/さらに/上の/レベルを/目指そう"},
        {"ブロックを一番下まで行かせないで！", "ブロックを/一番下まで/行かせないで！"},
        {"フィールドを長押しして大砲の狙いを定めよう",
         "フィールドを/長押しして/大砲の/狙いを/定めよう"},
        {"ブロックをタップして直接壊そう", "ブロックを/タップして/直接壊そう"},
        {"▲ ブロックを壊すと上のバーがたまります。満タンで次のレベルへ！",
         "▲ /ブロックを/壊すと/上の/バーがたまります。/満タンで/次の/レベルへ！"},
        {"下に近いブロックを先にタップして、金色に光るアップグレードを買おう。",
         "下に/近い/ブロックを/先に/タップして、/金色に/光る/アップグレードを/買おう。"},
        {"大量のお金がもらえる", "大量の/お金がもらえる"},
        {"上限の12時間に達しました", "上限の/12時間に/達しました"},
        {"レーザーでブロックを150個破壊", "レーザーで/ブロックを/150個破壊"},
        {"ブロックが下まで届いてバーが空になりました。5\u00a0/\u00a0100から再開します。",
         "ブロックが/下まで/届いて/バーが/空になりました。/5\u00a0/\u00a0100から/再開します。"},
        {"ブースターを使おう！", "ブースターを/使おう！"},
        {"すごーい！", "すごーい！"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Marked(c.text), c.marked);
    }
}

TEST(LINE_BREAKS_TEST, KoreanBreaksBetweenWordsAndLatinAtBlanks) {
    EXPECT_EQ(Marked("레벨에 도달하려면 부스터를"), "레벨에 /도달하려면 /부스터를");
    EXPECT_EQ(Marked("Tap a block."), "Tap /a /block.");
    EXPECT_EQ(Marked("one\ntwo"), "one\n/two");
}

TEST(LINE_BREAKS_TEST, NoLineStartsWithClosingMarksSmallKanaOrTheProlongedSoundMark) {
    for (const std::string text : {"壊そう。次へ", "ちょっと", "レベル", "すごーい！",
                                   "ブースター、ゲット", "（ボス）を倒した！"}) {
        const std::u32string decoded = DecodeUtf8(text);
        const std::vector<bool> starts = LineStarts(decoded);
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            if (starts[i]) {
                EXPECT_EQ(std::u32string_view(U"。、！）ーょっ").find(decoded[i]),
                          std::u32string_view::npos)
                    << Marked(text);
            }
        }
    }
}

} // namespace
} // namespace hailstone
