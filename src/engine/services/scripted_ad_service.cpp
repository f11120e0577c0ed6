/*
 * Counts each started video and reports the preset outcome before Begin returns; the words for
 * outcomes are matched exactly, so "Finish" gives none.
 */
#include "engine/services/scripted_ad_service.hpp"

namespace hailstone {

std::optional<AdOutcome> ScriptedAdService::ParseOutcome(std::string_view word) {
    if (word == "finish") {
        return AdOutcome::Finished;
    }
    if (word == "skip") {
        return AdOutcome::Skipped;
    }
    if (word == "fail") {
        return AdOutcome::Failed;
    }
    return std::nullopt;
}

void ScriptedAdService::Begin(const std::string& /*placement*/) {
    ++shown_;
    Report(outcome_);
}

} // namespace hailstone
