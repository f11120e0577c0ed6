/*
 * Folds a scene into one 64-bit number by feeding its parts in a fixed order to a running FNV-1a
 * hash. Each byte is mixed into the state left by those before it, so order counts as much as
 * value: moving, adding or dropping a step in StateHash changes the result for the same scene.
 */
#include "engine/state_hash.hpp"

#include "engine/graphics/world_text.hpp"
#include "engine/scene.hpp"
#include "engine/ui/ui_text.hpp"

#include <bit>
#include <cstdio>
#include <string_view>
#include <variant>

namespace hailstone {

namespace {

class Fnv1a {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ = (hash_ ^ bytes[i]) * 0x100000001b3ULL;
        }
    }
    // Length first, so "ab" + "c" and "a" + "bc" differ.
    void Text(std::string_view text) {
        Number(text.size());
        Bytes(text.data(), text.size());
    }
    // Hashes the value's own bytes, so its width and the machine's byte order count; T must have
    // no padding, whose bytes are not defined.
    template <class T>
    void Number(T value) {
        Bytes(&value, sizeof value);
    }
    // Compares by bits, not by value: 0.0 and -0.0 hash differently.
    void Point(Vec2 point) {
        Number(std::bit_cast<uint32_t>(point.x));
        Number(std::bit_cast<uint32_t>(point.y));
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ULL;
};

} // namespace

uint64_t StateHash(const Scene& scene) {
    Fnv1a hash;
    hash.Number(scene.time.frameCount);
    hash.Number(std::bit_cast<uint64_t>(scene.time.time));
    hash.Number(std::bit_cast<uint32_t>(scene.time.timeScale));
    // Draws from a copy, which leaves the scene's own generator where it was.
    Random random = scene.random;
    hash.Number(random.NextBits());
    scene.ForEachObject([&hash](GameObject& object) {
        hash.Text(object.name);
        hash.Text(object.tag);
        hash.Number(object.ActiveInHierarchy());
        hash.Point(object.LocalPosition());
        hash.Number(std::bit_cast<uint32_t>(object.LocalRotation()));
        hash.Point(object.LocalScale());
        for (const UiText* text : object.GetComponents<UiText>()) {
            hash.Text(text->text);
        }
        for (const WorldText* text : object.GetComponents<WorldText>()) {
            hash.Text(text->text);
        }
    });
    for (const PreferenceEntry& entry : scene.preferences.AllEntries()) {
        hash.Text(entry.key);
        if (const auto* number = std::get_if<int32_t>(&entry.value)) {
            hash.Number(*number);
        } else {
            hash.Text(std::get<std::string>(entry.value));
        }
    }
    return hash.Value();
}

std::string StateHashText(uint64_t hash) {
    // Sixteen digits and the closing null.
    char text[17];
    // Pads with zeros on the left: 0xab gives "00000000000000ab".
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace hailstone
