/*
 * Checks the texts shown in Korean, Japanese and English: the tables themselves, how the language
 * in force is chosen, and how texts in a scene take it on. A pick made during the run beats the
 * command line, which beats the stored preference, which beats the device's environment variables;
 * a device naming neither Korean nor Japanese gives English. Lookups read the device's language
 * afresh, whereas a text already placed in the scene waits until it is applied again or the player
 * picks a language.
 */
#include "engine/log_capture.hpp"
#include "engine/scene.hpp"
#include "engine/ui/ui_text.hpp"
#include "foundation/catalogue_rows.hpp"
#include "foundation/labels.hpp"
#include "foundation/languaage_settext.hpp"
#include "foundation/language_environment.hpp"
#include "foundation/language_mgr.hpp"
#include "foundation/saved_keys.hpp"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hailstone {
namespace {

using testing_support::LanguageEnvironment;
using testing_support::LogCapture;

class LanguageMgrTest : public ::testing::Test {
protected:
    LanguageMgr& MakeCatalogue() {
        return scene.CreateObject("LanguageMgr").AddComponent<LanguageMgr>();
    }

    // Declared before the scene, so the variables and the command-line language, which belong to
    // the whole process, are cleared before the scene is made, and the variables are put back
    // after it is gone.
    LanguageEnvironment environment;
    Scene scene;
};

struct QuotedRow {
    int32_t row;
    const char* korean;
    const char* japanese;
    const char* english;
};

TEST_F(LanguageMgrTest, QuotedRowsAreExactInEveryLanguage) {
    const LanguageMgr& catalogue = MakeCatalogue();
    const std::vector<QuotedRow> rows{
        {0, "업그레이드", "アップグレード", "UPGRADES"},
        {13, "3레벨 달성", "レベル3以上", "Complete 3 LEVELS"},
        {15, "총 클릭 데미지 7500", "タブダメージ7500", "Deal 7.500 TAP damage"},
        // Korean row 19 names its quest's own goal, 5, where the design repeated row 13's 3.
        {19, "5레벨 달성", "レベル5以上", "Complete 5 LEVELS"},
        {23, "레벨 업!", "レベルアップ！", "LEVEL UP!"},
        {48, "게임을 종료하시겠습니까?", "ゲームを終了しますか？", "Do you want to exit the game?"},
        {54, "오 예!!", "ありがと!", "OH  YEAH!"},
        {58, "부스트 활성화", "ブーストが有効になりました", "Boost activated"},
        {61, " 수집", " 獲得", " collected"},
        // Out of range: each table's default.
        {62, "none", "", "none"},
        {-1, "none", "", "none"},
    };
    // These getters each read one fixed table, so the device's language plays no part. The match
    // is exact: the leading space of row 61 counts. Rows 0 and 61 are the first and the last, and
    // -1 and 62 the nearest numbers outside them.
    for (const QuotedRow& row : rows) {
        EXPECT_EQ(catalogue.GetKorean(row.row), row.korean) << "row " << row.row;
        EXPECT_EQ(catalogue.GetJapan(row.row), row.japanese) << "row " << row.row;
        EXPECT_EQ(catalogue.GetEnglish(row.row), row.english) << "row " << row.row;
    }
}

TEST_F(LanguageMgrTest, RowTwentyEightKeepsItsMarkupAndTwoLineBreaks) {
    const LanguageMgr& catalogue = MakeCatalogue();
    EXPECT_EQ(catalogue.GetEnglish(28),
              "Touch to aim and shoot or Tap on the blocks to pop them\n"
              "Upgrade your stats and use<b> BOOSTERS</ b > to reach higher levels\n"
              "Don't let the blocks to reach the bottom!");
    EXPECT_NE(catalogue.GetKorean(28).find("<b>부스터</b>"), std::string::npos);
    EXPECT_NE(catalogue.GetJapan(28).find("<b>ブースター</b>"), std::string::npos);
    for (const std::string& text : {catalogue.GetKorean(28), catalogue.GetJapan(28)}) {
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    }
}

// Every row has a text in each language, and a row with a place for a value has it in all three,
// so the code that fills it in works whatever the language.
TEST_F(LanguageMgrTest, EveryRowIsTranslatedAndKeepsItsPlaces) {
    // The English text decides whether a place is expected, and the other two must agree in both
    // directions: a `{0}` missing from the Korean fails, and so does one that the English lacks.
    for (std::size_t i = 0; i < kCatalogueRows.size(); ++i) {
        const CatalogueRow& row = kCatalogueRows[i];
        const bool hasPlace = row.english.find("{0}") != std::string_view::npos;
        for (std::string_view text : {row.korean, row.japanese, row.english}) {
            EXPECT_FALSE(text.empty()) << "row " << i;
            EXPECT_EQ(text.find("{0}") != std::string_view::npos, hasPlace) << "row " << i;
        }
    }
    // insert answers false in `second` for a name already in the set. Labels are looked up by
    // name, so two with the same name could not be told apart.
    std::set<std::string_view> names;
    for (const Label& label : AllLabels()) {
        EXPECT_TRUE(names.insert(label.name).second) << "two labels named " << label.name;
        const bool hasPlace = label.english.find("{0}") != std::string_view::npos;
        for (std::string_view text : {label.korean, label.japanese, label.english}) {
            EXPECT_FALSE(text.empty()) << label.name;
            EXPECT_EQ(text.find("{0}") != std::string_view::npos, hasPlace) << label.name;
        }
    }
}

// An empty optional leaves that variable unset. Row 58 reads differently in each of the three
// languages, so its text tells which one was chosen.
struct EnvironmentCase {
    std::optional<std::string> lcAll;
    std::optional<std::string> lcMessages;
    std::optional<std::string> lang;
    const char* row58;
};

TEST_F(LanguageMgrTest, TheDeviceLanguageComesFromTheFirstSetVariable) {
    // LC_ALL comes before LC_MESSAGES, and that before LANG. The first one with a text ends the
    // search even if it names neither Korean nor Japanese: with en_GB in LC_ALL, the ja_JP in LANG
    // is not used and the answer is English.
    const std::vector<EnvironmentCase> cases{
        {std::nullopt, std::nullopt, "ja_JP.UTF-8", "ブーストが有効になりました"},
        {std::nullopt, std::nullopt, "ko_KR.UTF-8", "부스트 활성화"},
        {std::nullopt, std::nullopt, "fr_FR.UTF-8", "Boost activated"},
        {std::nullopt, std::nullopt, std::nullopt, "Boost activated"},
        {std::nullopt, std::nullopt, "C", "Boost activated"},
        {"ko_KR.UTF-8", "ja_JP.UTF-8", "en_US.UTF-8", "부스트 활성화"},
        {std::nullopt, "ja_JP.UTF-8", "ko_KR.UTF-8", "ブーストが有効になりました"},
        // An empty variable counts as unset.
        {"", "", "ko_KR.UTF-8", "부스트 활성화"},
        {"en_GB.UTF-8", std::nullopt, "ja_JP.UTF-8", "Boost activated"},
    };
    for (const EnvironmentCase& c : cases) {
        environment.Set(c.lcAll, c.lcMessages, c.lang);
        Scene game;
        const LanguageMgr& catalogue = game.CreateObject("LanguageMgr").AddComponent<LanguageMgr>();
        EXPECT_EQ(catalogue.GetMsg(58), c.row58)
            << "LC_ALL=" << c.lcAll.value_or("(unset)")
            << " LC_MESSAGES=" << c.lcMessages.value_or("(unset)")
            << " LANG=" << c.lang.value_or("(unset)");
    }
}

// The device's language is read at each lookup: a change shows in the next text asked for, while a
// label already set keeps its text.
TEST_F(LanguageMgrTest, AChangeOfTheDeviceLanguageShowsInTheNextLookup) {
    environment.SetLang("ko_KR.UTF-8");
    LanguageMgr& catalogue = MakeCatalogue();
    GameObject& title = scene.CreateObject("Title");
    auto& text = title.AddComponent<UiText>();
    auto& label = title.AddComponent<LanguaageSettext>();
    label.index = 1;
    // The component joined an active object before its index was set, so it is applied by hand.
    // What it writes now, row 1 in Korean, must still stand after the device's language changes.
    label.Apply();
    EXPECT_EQ(catalogue.GetMsg(58), "부스트 활성화");
    environment.SetLang("ja_JP.UTF-8");
    EXPECT_EQ(catalogue.GetMsg(58), "ブーストが有効になりました");
    EXPECT_EQ(catalogue.GetMyLanguage(), "ja_JP.UTF-8");
    EXPECT_EQ(text.text, "퀘스트");
}

// Only a whole language tag picks Korean or Japanese: Konkani (kok) and Jamaican Creole (jam)
// begin with the same letters.
TEST(SystemLanguageTest, OnlyAWholeLanguageTagPicksKoreanOrJapanese) {
    // The tag ends at `_`, `-`, `.`, `@` or the end of the text. From "ko@euro" that leaves "ko",
    // which is Korean; from "kok_IN" it leaves "kok", which matches nothing and falls to English;
    // in "_ko" nothing stands before the separator.
    const std::vector<std::pair<std::string_view, Language>> cases{
        {"ko", Language::Korean},
        {"ko_KR", Language::Korean},
        {"ko-KR", Language::Korean},
        {"ko.UTF-8", Language::Korean},
        {"ko@euro", Language::Korean},
        {"ko_KR.UTF-8", Language::Korean},
        {"ja_JP.UTF-8", Language::Japanese},
        {"ja", Language::Japanese},
        {"kok_IN", Language::English},
        {"kok", Language::English},
        {"jam_JM", Language::English},
        {"k", Language::English},
        {"", Language::English},
        {"C", Language::English},
        {"POSIX", Language::English},
        {"_ko", Language::English},
    };
    for (const auto& [locale, language] : cases) {
        EXPECT_EQ(LanguageOfLocale(locale), language) << locale;
    }
}

TEST_F(LanguageMgrTest, OutOfRangeRowsAnswerTheDefaultOfTheCurrentLanguage) {
    // GetMsg must take the default from the table of the language in force, so both ends of the
    // range are tried once in each language.
    for (const auto& [lang, fallback] : std::vector<std::pair<std::string, std::string>>{
             {"en_US.UTF-8", "none"}, {"ko_KR.UTF-8", "none"}, {"ja_JP.UTF-8", ""}}) {
        environment.SetLang(lang);
        Scene game;
        const LanguageMgr& catalogue = game.CreateObject("LanguageMgr").AddComponent<LanguageMgr>();
        EXPECT_EQ(catalogue.GetMsg(62), fallback) << lang;
        EXPECT_EQ(catalogue.GetMsg(-1), fallback) << lang;
    }
}

TEST_F(LanguageMgrTest, TheCommandLineBeatsTheStoredChoiceWhichBeatsTheDevice) {
    environment.SetLang("ko_KR.UTF-8");
    // Each source names a different language: the device Korean, the stored choice Japanese and,
    // further down, the command line English. The text of row 1 therefore shows which one won.
    scene.preferences.SetString(saved_keys::kLanguage, "ja");
    LanguageMgr& catalogue = MakeCatalogue();
    EXPECT_EQ(catalogue.GetMsg(1), "クエスト");

    LanguageMgr::commandLineLanguage = Language::English;
    EXPECT_EQ(catalogue.GetMsg(1), "QUESTS");

    // Picking a language in the settings panel wins over the command line for the rest of the run.
    catalogue.ChooseLanguage(Language::Korean);
    EXPECT_EQ(catalogue.GetMsg(1), "퀘스트");
    EXPECT_EQ(scene.preferences.GetString(saved_keys::kLanguage), "ko");

    // Following the device again.
    environment.SetLang("ja_JP.UTF-8");
    // Dropping the pick must bring back neither the command line's English nor the earlier Korean:
    // the device, by now Japanese, decides.
    catalogue.ChooseLanguage(std::nullopt);
    EXPECT_EQ(catalogue.GetMsg(1), "クエスト");
    EXPECT_EQ(scene.preferences.GetString(saved_keys::kLanguage, "unset"), "");
}

TEST_F(LanguageMgrTest, AStoredLanguageOutsideTheThreeIsLoggedAndTheDeviceDecides) {
    // Made before the catalogue, so the message is caught whether it is logged when the catalogue
    // is created or at the lookup.
    LogCapture log;
    environment.SetLang("ko_KR.UTF-8");
    scene.preferences.SetString(saved_keys::kLanguage, "fr");
    const LanguageMgr& catalogue = MakeCatalogue();
    EXPECT_EQ(catalogue.GetMsg(1), "퀘스트");
    EXPECT_NE(log.Text().find("\"HS_LANGUAGE\" holds the text \"fr\" is not ko, ja or en"),
              std::string::npos)
        << log.Text();
}

TEST_F(LanguageMgrTest, LabelsFollowTheLanguageAndAnUnknownNameShowsItself) {
    LogCapture log;
    environment.SetLang("ja_JP.UTF-8");
    const LanguageMgr& catalogue = MakeCatalogue();
    EXPECT_EQ(catalogue.GetLabel("settings.language.device"), "自動");
    // An unknown name comes back as its own text, and the log names it.
    EXPECT_EQ(catalogue.GetLabel("no.such.label"), "no.such.label");
    EXPECT_NE(log.Text().find("no label named \"no.such.label\""), std::string::npos);
}

TEST_F(LanguageMgrTest, SceneTextsAreSetOnceAndAgainWhenThePlayerPicksALanguage) {
    environment.SetLang("en_US.UTF-8");
    LanguageMgr& catalogue = MakeCatalogue();
    GameObject& title = scene.CreateObject("Title");
    auto& text = title.AddComponent<UiText>();
    // The object is switched off while the component is added, so that the index is in place
    // before the component sets the text; switching the object on is what makes it do so.
    title.SetActive(false);
    title.AddComponent<LanguaageSettext>().index = 2;
    title.SetActive(true);
    GameObject& device = scene.CreateObject("Device");
    auto& deviceText = device.AddComponent<UiText>();
    device.SetActive(false);
    device.AddComponent<LanguaageSettext>().label = "settings.language.device";
    device.SetActive(true);
    EXPECT_EQ(text.text, "BOOSTERS");
    EXPECT_EQ(deviceText.text, "DEVICE");

    // A change of the device's language shows in new lookups only.
    environment.SetLang("ko_KR.UTF-8");
    EXPECT_EQ(text.text, "BOOSTERS");

    // The pick sets both kinds of text again, the one found by row number and the one found by
    // label name, with no call to Apply here.
    catalogue.ChooseLanguage(Language::Japanese);
    EXPECT_EQ(text.text, "ブースター");
    EXPECT_EQ(deviceText.text, "自動");
}

TEST_F(LanguageMgrTest, ASceneTextMadeWithoutACatalogueStaysAsItIs) {
    GameObject& title = scene.CreateObject("Title");
    auto& text = title.AddComponent<UiText>();
    text.text = "as placed";
    title.SetActive(false);
    // Row 0 exists, so the lack of a catalogue in this scene is the one reason for the text to
    // stay.
    title.AddComponent<LanguaageSettext>().index = 0;
    title.SetActive(true);
    EXPECT_EQ(text.text, "as placed");
}

TEST_F(LanguageMgrTest, ASecondCatalogueHolderIsRefusedAndTheFirstKeepsAnswering) {
    LogCapture log;
    auto& first = scene.CreateObject("First").AddComponent<LanguageMgr>();
    scene.CreateObject("Second").AddComponent<LanguageMgr>();
    // `current` is shared by all catalogues, and the second must not take it over. EndsWith looks
    // at the end of the log, so the refusal has to be the last thing written.
    EXPECT_TRUE(LanguageMgr::current.Is(first));
    EXPECT_THAT(log.Text(), ::testing::EndsWith("Z ERROR not Single LanguageMgr\n"));
}

} // namespace
} // namespace hailstone
