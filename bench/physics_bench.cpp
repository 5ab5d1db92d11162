// Cost of physics frames with many wandering movers, a player body and walls:
// in one arena (a crowd that thickens with the count), and in an arena that
// grows with the count (the same crowd everywhere: the cost per mover should
// stay the same).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"

namespace {

using namespace pe;

// Walks forward, turning away from what it hits (like an enemy).
class Walker : public Behaviour<Walker> {
    PE_COMPONENT(Walker)
  public:
    void Update() override {
        // A fixed 0.016 * 3 = 0.048 units a frame, whatever time the frame stands for.
        gameObject()->GetComponent<CharacterController>()->Move(gameObject()->forward() * 0.016f * 3.0f);
    }
    void OnControllerColliderHit(const ControllerColliderHit&) override {
        // 97 and 360 share no factor, so repeated hits go through 360 headings before one comes
        // back, and a walker does not bounce between the same few.
        gameObject()->Rotate(Vec3(0, 97, 0));
    }
};

void BuildArena(int movers, float half = 20) {
    for (int side = 0; side < 4; ++side) {
        Object* w = Object::Create("wall");
        w->SetTag("Wall");
        const bool alongX = side < 2;
        const float s = side % 2 ? half : -half;
        w->SetPosition(alongX ? Vec3(0, 0, s) : Vec3(s, 0, 0));
        w->AddComponent<BoxCollider>()->size = alongX ? Vec3(2 * half, 1, 1) : Vec3(1, 1, 2 * half);
    }
    Object* player = Object::Create("player");
    player->AddComponent<Rigidbody>();
    player->AddComponent<BoxCollider>();
    auto* sense = Object::Create("sense", player)->AddComponent<BoxCollider>();
    sense->isTrigger = true;
    sense->size = Vec3(1.5f);
    for (int i = 0; i < movers; ++i) {
        Object* e = Object::Create("enemy");
        const float a = static_cast<float>(i) * 2.399f;
        const float r = 2 + std::fmod(static_cast<float>(i) * 0.37f, half - 4);
        e->SetPosition(Vec3(std::cos(a) * r, 0, std::sin(a) * r));
        e->SetEulerAngles(Vec3(0, static_cast<float>(i * 37 % 360), 0));
        e->AddComponent<CharacterController>()->radius = 0.4f;
        e->AddComponent<BoxCollider>()->size = Vec3(0.8f);
        e->AddComponent<Walker>();
    }
}

void BM_WanderingMovers(benchmark::State& state) {
    Engine engine;
    BuildArena(static_cast<int>(state.range(0)));
    // Kept out of the timed loop, so that work done once in the first frames does not weigh on the
    // average.
    engine.RunFrames(10, 1.0 / 60);
    for (auto _ : state) engine.Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WanderingMovers)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_SpreadMovers(benchmark::State& state) {
    Engine engine;
    const int movers = static_cast<int>(state.range(0));
    BuildArena(movers, 20 * std::sqrt(static_cast<float>(movers) / 30));
    engine.RunFrames(10, 1.0 / 60);
    for (auto _ : state) engine.Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * movers);  // movers a second
}
BENCHMARK(BM_SpreadMovers)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

void BM_TweenAdvance(benchmark::State& state) {
    Engine engine;
    // Endless loops keep the tweens running, so a late iteration advances as many as the first.
    for (int i = 0; i < state.range(0); ++i)
        DOScale(Object::Create("o"), 1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    for (auto _ : state) engine.tweens().Advance(1.0f / 60, 1.0f / 60);
}
BENCHMARK(BM_TweenAdvance)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
