#include "engine/audio/audio_system.hpp"

#include <utility>

namespace hailstone {

namespace {
// A front end that stops draining must not make the game grow without bound.
constexpr std::size_t kMaxPendingRequests = 256;
} // namespace

void AudioSystem::Play(std::string clip, float volume) {
    if (paused || clip.empty()) {
        return;
    }
    if (pending_.size() >= kMaxPendingRequests) {
        pending_.erase(pending_.begin());
    }
    pending_.push_back({std::move(clip), volume});
}

std::vector<PlayRequest> AudioSystem::TakePlayRequests() {
    return std::exchange(pending_, {});
}

} // namespace hailstone
