/*
 * Carries one video at a time from request to handler. Show stores the handler and starts the
 * video, Report only notes the outcome, and DeliverResult later runs the handler with it. The
 * stored handler doubles as the busy flag behind Showing.
 */
#include "engine/services/ad_service.hpp"

#include "engine/core/log.hpp"

#include <exception>
#include <utility>

namespace hailstone {

namespace {

// A handler is game code: what it throws is logged, as for any other callback.
void CallHandler(const AdService::ResultHandler& handler, AdOutcome outcome) {
    try {
        handler(outcome);
    } catch (const std::exception& failure) {
        Log::Error(std::string("the result handler of a video failed: ") + failure.what());
    } catch (...) {
        Log::Error("the result handler of a video failed: an unknown exception");
    }
}

} // namespace

std::string_view AdOutcomeName(AdOutcome outcome) {
    switch (outcome) {
    case AdOutcome::Finished:
        return "finished";
    case AdOutcome::Skipped:
        return "skipped";
    case AdOutcome::Failed:
        return "failed";
    }
    return "unknown";
}

void AdService::Show(std::string_view placement, ResultHandler onResult) {
    if (!onResult) {
        // An empty handler would make Showing() false while the video runs, and Report would then
        // reject its outcome.
        onResult = [](AdOutcome) {};
    }
    if (Showing()) {
        CallHandler(onResult, AdOutcome::Failed);
        return;
    }
    // All state is set before Begin, since an implementation may call Report from inside it.
    handler_ = std::move(onResult);
    placement_ = placement;
    outcome_.reset();
    Begin(placement_);
}

void AdService::Report(AdOutcome outcome) {
    if (!Showing() || outcome_) {
        Log::Error("the advertising service reported a video twice; the second report (" +
                   std::string(AdOutcomeName(outcome)) + ") is ignored");
        return;
    }
    outcome_ = outcome;
}

void AdService::DeliverResult() {
    if (!outcome_) {
        return;
    }
    // Free first, so the handler can ask for the next video.
    const AdOutcome outcome = *outcome_;
    // The exchange leaves handler_ definitely empty, which a plain move does not promise.
    ResultHandler handler = std::exchange(handler_, nullptr);
    outcome_.reset();
    placement_.clear();
    CallHandler(handler, outcome);
}

} // namespace hailstone
