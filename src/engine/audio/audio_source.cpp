/*
 * Queues an object's clip with the scene's audio system.
 */
#include "engine/audio/audio_source.hpp"

#include "engine/scene.hpp"

namespace hailstone {

void AudioSource::Play() {
    // The clip name is copied, so it can play again.
    GetScene().audio.Play(clip, volume);
}

void AudioSource::OnEnable() {
    if (playOnEnable) {
        Play();
    }
}

} // namespace hailstone
