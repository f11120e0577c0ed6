// The rewarded video offers: an amount of money, a two-minute income boost or a one-minute tap
// boost, each paid only for a video watched to the end; and the label showing the money offer.
#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/services/ad_service.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/decimal.hpp"
#include "foundation/shared/ads.hpp"
#include "foundation/shared/game_manager.hpp"

#include <cstdint>
#include <string_view>

namespace hailstone {

// moneyToAdd lives in the shared part, where the level-up and offline panels set it: what the
// next finished money video pays, set by BuyMoneyByAd and by the two doubling offers; not saved,
// and kept after it was paid.
class ADs : public shared::ADs {
public:
    Ref<UiText> adMoneyText; // the money offer's amount in short form, refreshed every 2 s
    // The one offer holder of the game; empty until its object is created.
    static Ref<ADs> _instance;
    Ref<GameObject> glowExplosion; // an effect the scene sets; nothing reads it

    static constexpr std::string_view kPlacement = "rewardedVideo";
    static constexpr std::string_view kMoneyEvent = "video_request_money";
    static constexpr std::string_view kBoostEvent = "video_request_boost";
    static constexpr std::string_view kTapEvent = "video_request_tap";
    static constexpr float kBoostSeconds = 120.0f;
    static constexpr float kTapBoostSeconds = 60.0f;
    static constexpr float kToastSeconds = 2.0f;
    static constexpr float kLabelRefreshSeconds = 2.0f; // game time
    static constexpr int32_t kToastBoostRow = 58;
    static constexpr int32_t kToastTapBoostRow = 59;
    static constexpr int32_t kToastCollectedRow = 61; // " collected", after the amount
    static constexpr std::string_view kRewardLogLine =
        "Video completed - Offer a reward to the player";

    void OnCreate() override;
    // Starts the label routine.
    void OnStart() override;

    // max(3,500, N(8 x ballDamage x F x L x L)) with F the fire rate truncated to a whole number
    // and L the level; N rounds half to even. An amount beyond the largest Decimal (stored values
    // can lead there) is held at the largest.
    static Decimal MoneyOffer(const Decimal& ballDamage, float fireRate, int32_t level);
    // The money offer for the wallet and the level as they are now.
    static Decimal CurrentMoneyOffer();

    // Sets moneyToAdd to the current money offer, then asks for the money video.
    void BuyMoneyByAd();
    // Each records its analytics event and asks for the video; the reward comes with the outcome.
    void ShowRewardedGetMoney() override;
    void ShowRewardedBoost();
    void ShowRewardedTap();

    // The outcomes, from the advertising service. Only Finished pays: it logs the reward line,
    // grants the reward, shows its toast for 2 s and adds 1 to every useBoosters quest.
    // Money: credits moneyToAdd (and stores the money at once, so a quick close cannot lose it);
    // the toast shows twice the amount.
    void HandleMoneyResult(AdOutcome outcome);
    // The income boost is set to 120 s, the tap boost to 60 s: a running boost starts over, it is
    // not extended.
    void HandleBoostResult(AdOutcome outcome);
    void HandleTapResult(AdOutcome outcome);

    // Shows the money offer now, then every 2 s of game time (standing still at time scale 0).
    Routine UpdateTexts();
    // Shows the money offer as it is now, in the player's number form.
    void ShowMoneyOffer();

private:
    void Request(std::string_view event, void (ADs::*handler)(AdOutcome));
    // The reward line and the quests of a finished video.
    static bool Rewarded(AdOutcome outcome);
    static void Celebrate(const std::string& toast);
    // Sets a boost timer of the wave director afresh for a finished video.
    static void StartBoost(AdOutcome outcome, float shared::GameManager::*timer, float seconds,
                           int32_t toastRow);
};

} // namespace hailstone
