// The advertising service: shows a rewarded-video placement and reports how it ended.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hailstone {

// How a shown video ended. Only Finished earns its reward.
enum class AdOutcome { Finished, Skipped, Failed };

std::string_view AdOutcomeName(AdOutcome outcome);

// One video at a time. Every request gets exactly one outcome, on the main thread:
//   - a request while a video is showing gets Failed at once, inside Show, and leaves the one
//     showing alone;
//   - otherwise the implementation starts the video (Begin) and later reports its end (Report);
//     the scene hands that outcome to the request's handler in the routine phase of its next
//     frame (see scene.hpp), never inside the call that asked.
// A video counts as showing from Show until its outcome has been handed over, so a second request
// in between fails. The handler may ask for the next video.
class AdService {
public:
    using ResultHandler = std::function<void(AdOutcome)>;

    AdService() = default;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;
    virtual ~AdService() = default;

    void Show(std::string_view placement, ResultHandler onResult);
    bool Showing() const { return static_cast<bool>(handler_); }
    // The placement of the video showing; empty when none is.
    const std::string& Placement() const { return placement_; }

    // Hands a reported outcome to its handler; the scene calls this once per frame. What the
    // handler throws is logged, and the service is free for the next video either way.
    void DeliverResult();

protected:
    // Starts showing `placement`. The implementation calls Report once, now or later.
    virtual void Begin(const std::string& placement) = 0;
    // The video ended. A second report for the same video is logged and ignored.
    void Report(AdOutcome outcome);

private:
    ResultHandler handler_;
    std::string placement_;
    std::optional<AdOutcome> outcome_;
};

} // namespace hailstone
