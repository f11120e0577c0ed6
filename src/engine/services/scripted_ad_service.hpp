// The advertising service of headless runs and tests: every video ends as it was told to.
#pragma once

#include "engine/services/ad_service.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace hailstone {

class ScriptedAdService : public AdService {
public:
    explicit ScriptedAdService(AdOutcome outcome = AdOutcome::Finished) : outcome_(outcome) {}

    // The outcome of the next videos.
    void SetOutcome(AdOutcome outcome) { outcome_ = outcome; }
    AdOutcome Outcome() const { return outcome_; }

    // Videos started so far (requests refused while one was showing are not counted).
    int64_t VideosShown() const { return shown_; }

    // "finish", "skip" or "fail", as the command line names them; empty for anything else.
    static std::optional<AdOutcome> ParseOutcome(std::string_view word);

protected:
    // The video ends at once; the scene hands the outcome over in its next routine phase.
    void Begin(const std::string& placement) override;

private:
    AdOutcome outcome_;
    int64_t shown_ = 0;
};

} // namespace hailstone
