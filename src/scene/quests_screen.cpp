#include "scene/quests_screen.hpp"

#include "economy/level.hpp"
#include "economy/statistics.hpp"
#include "engine/scene.hpp"
#include "foundation/decimal.hpp"
#include "foundation/number_text.hpp"
#include "foundation/shown.hpp"
#include "scene/layout.hpp"
#include "scene/panel_builders.hpp"
#include "scene/widget_builders.hpp"

#include <array>
#include <string>

namespace hailstone {

namespace {

using namespace panel_colors;

enum class Reward { Money, Boost, Badge };

struct QuestSetting {
    int32_t id;  // the stored keys' suffix: never reuse or renumber
    int32_t row; // the catalogue row of the description
    Type type;
    int32_t goal;
    int32_t levelToUnlock;
    Reward reward;
    int32_t money; // for Reward::Money
};

// In the order of the list: available first, then by the level that unlocks them. The level-up
// bonus at level L (850 L^2) is the yardstick for the money rewards.
constexpr std::array<QuestSetting, 10> kQuests{{
    // The first session's goal; worth a level-3 bonus (7,650) when it comes.
    {1, 13, Type::completeLevel, 3, 0, Reward::Money, 5000},
    // Reached within the first levels; pays the next ball-damage level or two.
    {0, 14, Type::destroyBlock, 500, 0, Reward::Money, 3000},
    // Leads a new player to the boosters screen early; a level-3 bonus's worth.
    {5, 16, Type::useBoosters, 5, 1, Reward::Money, 8000},
    // A hundred clean waves take a long while; the boost pays most once damage has grown.
    {2, 22, Type::perfectWave, 100, 2, Reward::Boost, 0},
    // The twentieth tap level alone costs about 49,000: the quest pays it back.
    {3, 21, Type::tapLevel, 20, 3, Reward::Money, 50000},
    // By level 4 a tap hits for 3 or more; a boost rewards the player who taps.
    {4, 15, Type::tapDamage, 7500, 4, Reward::Boost, 0},
    // A boss counts once a run, so fifteen runs: a mark of a faithful player, not more money.
    {9, 20, Type::destroyBoss, 15, 4, Reward::Badge, 0},
    // Lasers are rare, so this takes a while: paid like a level-5 bonus (21,250).
    {6, 17, Type::laserDestroy, 150, 5, Reward::Money, 25000},
    // About forty minutes of play from level 6; near a level-8 bonus (54,400).
    {7, 18, Type::destroyBlock, 3000, 6, Reward::Money, 60000},
    // Five more level-ups from level 8 end near level 13, whose bonus is 143,650.
    {8, 19, Type::completeLevel, 5, 8, Reward::Money, 120000},
}};

constexpr int32_t kRewardCaptionRow = 11;
constexpr int32_t kCompleteRow = 12;
constexpr int32_t kCollectRow = 25;
constexpr float kRowHeight = 100.0f; // nearly three rows fit the panel under the tab row
constexpr float kRowGap = 8.0f;
constexpr Color kBarBack{0.08f, 0.09f, 0.13f, 1.0f};

void ShowReward(const Ref<UiText>& amount, const QuestSetting& setting) {
    switch (setting.reward) {
    case Reward::Money: {
        auto& shown = amount->Object().AddComponent<NumberText>();
        shown.amount = Decimal(setting.money);
        shown.Show();
        break;
    }
    case Reward::Boost:
        ShowLabel(amount, "quests.reward.boost");
        break;
    case Reward::Badge:
        ShowLabel(amount, "quests.reward.badge");
        break;
    }
}

// What the reward button calls.
std::function<void()> RewardOperation(const Ref<Level>& quest, const QuestSetting& setting) {
    const Reward reward = setting.reward;
    const int32_t money = setting.money;
    return [quest, reward, money] {
        Level* target = quest.Get();
        if (target == nullptr) {
            return;
        }
        switch (reward) {
        case Reward::Money:
            target->CollectMoney(money);
            break;
        case Reward::Boost:
            target->ActivateBooster();
            break;
        case Reward::Badge:
            target->UnlockProfileIcon(0);
            break;
        }
    };
}

// A quest in two lines: its description over its bar and count on the left; the reward on the
// right, where the collect button or the completion mark comes up over it.
Level& MakeQuestRow(Scene& scene, GameObject& list, const QuestSetting& setting, float top,
                    float width) {
    using layout::kSmallFont;
    const std::string name = "Quest" + std::to_string(setting.id);
    GameObject& row =
        CornerWidget(scene, name, list, {0.0f, top - kRowHeight}, {width, kRowHeight});
    AddImage(row, kCell);
    constexpr float kPad = 6.0f;
    constexpr float kSide = 20.0f;
    constexpr float kRightWidth = 290.0f;
    constexpr float kCountWidth = 210.0f;
    const float line = (kRowHeight - 2 * kPad) / 2;
    const float left = width - kRightWidth - 2 * kSide;
    const float barWidth = left - kCountWidth - kSide;
    const float rightX = width - kRightWidth - kSide / 2;

    ShowCatalogueRow(Text(scene, name + "Description", row, {kSide, kPad + line}, {left, line}, "",
                          kSmallFont, Color::White(), TextAlignment::Left),
                     setting.row);
    GameObject& barBack =
        CornerWidget(scene, name + "BarBack", row, {kSide, kPad + 8.0f}, {barWidth, line - 16.0f});
    AddImage(barBack, kBarBack);
    GameObject& barObject =
        CornerWidget(scene, name + "Bar", barBack, {0.0f, 0.0f}, {barWidth, line - 16.0f});
    UiImage& bar = AddImage(barObject, kGold);
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 0.0f;
    bar.raycastTarget = false;
    // The count beside the bar, not on it, so it reads on an empty bar and a full one alike.
    const Ref<UiText> progress =
        Text(scene, name + "Progress", row, {kSide + barWidth + kSide / 2, kPad},
             {kCountWidth, line}, "", kSmallFont, Color::White(), TextAlignment::Left);
    ShowCatalogueRow(Text(scene, name + "RewardCaption", row, {rightX, kPad + line},
                          {kRightWidth, line}, "", kSmallFont, kDimText),
                     kRewardCaptionRow);
    ShowReward(Text(scene, name + "RewardAmount", row, {rightX, kPad}, {kRightWidth, line}, "",
                    kSmallFont, kGold),
               setting);

    const Vec2 buttonAt{rightX, kPad};
    const Vec2 buttonSize{kRightWidth, kRowHeight - 2 * kPad};
    auto& quest = row.AddComponent<Level>();
    const Ref<UiText> caption =
        ButtonWithCaption(scene, name + "RewardButton", row, buttonAt, buttonSize, "", kGreen,
                          RewardOperation(quest.RefTo<Level>(), setting));
    ShowCatalogueRow(caption, kCollectRow);
    caption->fontSize = kSmallFont + 4.0f;
    GameObject& rewardButton = *caption->Object().Parent();
    rewardButton.SetActive(false);
    // The completion mark hides the reward it paid.
    GameObject& doneMark = CornerWidget(scene, name + "Completed", row, buttonAt, buttonSize);
    AddImage(doneMark, kCell).raycastTarget = false;
    GameObject& doneLabel = StretchedWidget(scene, name + "CompletedLabel", doneMark);
    AddCatalogueText(doneLabel, {kCompleteRow}, kSmallFont, kGreen);
    doneMark.SetActive(false);

    // A quest still locked shows only when it unlocks.
    GameObject& lock = StretchedWidget(scene, name + "Locked", row);
    AddImage(lock, Color{0.09f, 0.10f, 0.14f, 1.0f});
    const Ref<UiText> lockText = Text(scene, name + "LockText", lock, {0.0f, 0.0f},
                                      {width, kRowHeight}, "", kSmallFont, kDimText);

    quest.id = setting.id;
    quest.type = setting.type;
    quest.levelToUnlock = setting.levelToUnlock;
    quest.allProgression = setting.goal;
    quest.fillBar = bar.RefTo<UiImage>();
    quest.locked = lock.SelfRef();
    quest.completedIndicator = doneMark.SelfRef();
    quest.button = rewardButton.GetComponent<Button>()->RefTo<Button>();
    quest.progressText = progress;
    quest.lockText = lockText;
    return quest;
}

} // namespace

void BuildQuestList(Scene& scene, GameObject& container, Statistics& wallet) {
    constexpr float kSide = 16.0f; // rows clear of the panel's edges
    const Vec2 area = container.GetComponent<RectTransform>()->Size();
    GameObject& viewport =
        CornerWidget(scene, "QuestList", container, {kSide, 0.0f}, {area.x - 2 * kSide, area.y});
    AddImage(viewport, Color{0.0f, 0.0f, 0.0f, 0.0f},
             shapes::kSquare); // takes the drags between rows
    auto& view = viewport.AddComponent<ScrollView>();
    const float width = viewport.GetComponent<RectTransform>()->Size().x;

    GameObject& list = scene.CreateObject("QuestListContent", viewport.SelfRef());
    auto& listRect = list.AddComponent<RectTransform>();
    listRect.SetAnchorMin({0.0f, 1.0f});
    listRect.SetAnchorMax({0.0f, 1.0f});
    listRect.SetPivot({0.0f, 1.0f});
    const float height = kQuests.size() * (kRowHeight + kRowGap) - kRowGap;
    listRect.SetSizeDelta({width, height});
    view.content = listRect.RefTo<RectTransform>();

    float top = height;
    for (const QuestSetting& setting : kQuests) {
        Level& quest = MakeQuestRow(scene, list, setting, top, width);
        wallet.levels.push_back(quest.RefTo<Level>());
        top -= kRowHeight + kRowGap;
    }
}

void BuildQuestsScreen(Scene& scene, GameObject& canvas, Statistics& wallet) {
    using layout::kCanvasHeight;
    using layout::kCanvasWidth;
    using layout::kTopBarHeight;
    using layout::kUpgradePanelHeight;
    constexpr float kMargin = 24.0f;
    constexpr float kInset = 44.0f; // clear of the rounded corners
    constexpr float kTitleHeight = 120.0f;
    constexpr Vec2 kOpenButtonSize{210.0f, 70.0f};
    constexpr float kBottom = kUpgradePanelHeight + 10.0f + kOpenButtonSize.y + 10.0f;
    const Vec2 size{kCanvasWidth - 2 * kMargin, kCanvasHeight - kTopBarHeight - kBottom - kMargin};
    GameObject& panel = CornerWidget(scene, "QuestsScreen", canvas, {kMargin, kBottom}, size);
    AddImage(panel, Color{kPanel.r, kPanel.g, kPanel.b, 1.0f}, shapes::kSquare);
    ShowCatalogueRow(Text(scene, "QuestsScreenTitle", panel, {kInset, size.y - kTitleHeight},
                          {size.x / 2, kTitleHeight}, "", 56.0f, kGold, TextAlignment::Left),
                     1);
    const Ref<GameObject> shown = panel.SelfRef();
    ShowCatalogueRow(ButtonWithCaption(scene, "QuestsScreenCloseButton", panel,
                                       {size.x - kInset - 220.0f, size.y - kTitleHeight + 20.0f},
                                       {220.0f, 80.0f}, "", kGold,
                                       [shown] { SetShown(shown, false); }),
                     60);
    GameObject& listArea = CornerWidget(scene, "QuestsListArea", panel, {kMargin, kMargin},
                                        {size.x - 2 * kMargin, size.y - kTitleHeight - kMargin});
    BuildQuestList(scene, listArea, wallet);
    panel.SetActive(false);

    // Until the tab row holds the quests, this opens and closes them.
    ShowCatalogueRow(
        ButtonWithCaption(scene, "QuestsOpenButton", canvas,
                          {kCanvasWidth - kOpenButtonSize.x - 20.0f, kUpgradePanelHeight + 10.0f},
                          kOpenButtonSize, "", kGold,
                          [shown] {
                              if (const GameObject* quests = shown.Get()) {
                                  SetShown(shown, !quests->ActiveSelf());
                              }
                          }),
        1);
}

} // namespace hailstone
