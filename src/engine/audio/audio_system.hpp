// The sounds the game asks for, kept for the front end to play, and the global audio pause.
#pragma once

#include <string>
#include <vector>

namespace hailstone {

struct PlayRequest {
    std::string clip;
    float volume = 1.0f;
};

class AudioSystem {
public:
    // While paused no sound starts and the front end holds the playing ones.
    bool paused = false;

    // Records a request, unless paused.
    void Play(std::string clip, float volume = 1.0f);
    // The requests since the last call, oldest first.
    std::vector<PlayRequest> TakePlayRequests();
    // Forgets the requests since the last call, for a front end without sound.
    void DropPlayRequests() { pending_.clear(); }
    const std::vector<PlayRequest>& PendingRequests() const { return pending_; }

private:
    std::vector<PlayRequest> pending_;
};

} // namespace hailstone
