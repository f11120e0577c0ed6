// Finding a component by its class on an object made like a block (a sprite, its number, a sound,
// a body and a collider), in the same run:
//   Lookup  GetComponent, which learns once per pair of classes whether one is the other
//   Cast    the same search with a dynamic_cast on every component it looks at
// Each is asked for the collider by its base class (the last component), for the body, and for
// a class the object does not have (every component looked at).
#include "engine/audio/audio_source.hpp"
#include "engine/graphics/sprite_renderer.hpp"
#include "engine/graphics/world_text.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene.hpp"

#include <benchmark/benchmark.h>
#include <cstddef>
#include <string>
#include <utility>

namespace hailstone {
namespace {

struct Block {
    Scene scene;
    GameObject& object = scene.CreateObject("block");
    Block() {
        object.AddComponent<SpriteRenderer>();
        object.AddComponent<WorldText>();
        object.AddComponent<AudioSource>();
        object.AddComponent<RigidBody>();
        object.AddComponent<BoxCollider>();
    }
};

template <class T>
T* FindByCast(const GameObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        if (auto* typed = dynamic_cast<T*>(&object.ComponentAt(i))) {
            return typed;
        }
    }
    return nullptr;
}

enum class Way { Lookup, Cast };

template <class T>
void Find(benchmark::State& state, Way way) {
    const Block block;
    for (auto _ : state) {
        benchmark::DoNotOptimize(way == Way::Lookup ? block.object.GetComponent<T>()
                                                    : FindByCast<T>(block.object));
    }
}

template <class T>
void Register(const std::string& what) {
    for (const auto& [name, way] :
         {std::pair{"Lookup", Way::Lookup}, std::pair{"Cast", Way::Cast}}) {
        benchmark::RegisterBenchmark((std::string(name) + "/" + what).c_str(), Find<T>, way)
            ->Repetitions(5)
            ->ReportAggregatesOnly();
    }
}

const bool registered = [] {
    Register<Collider>("ColliderByBase");
    Register<RigidBody>("Body");
    Register<CircleCollider>("Absent");
    return true;
}();

} // namespace
} // namespace hailstone

BENCHMARK_MAIN();
