// The "Showcase" scene: a lit sea floor with a few shaded, animated procedural
// creatures (a swimming skinned fish, a pulsing glowing cell, an idling capsule
// creature, a glossy pearl), a camera and a light, and its interface.
#pragma once

namespace pe {
class Engine;
}

namespace pe::content {

/// Registers the scene "Showcase" with the engine.
void RegisterShowcaseScene(pe::Engine& engine);

/// Builds the showcase into the scene being built; `swimmers` extra animated fish
/// circle the centre (the benchmark uses hundreds). Does not build the interface.
/// `groundEffects`: the game's blob shadows under the creatures and its gradient backdrop.
void BuildShowcaseWorld(int swimmers = 0, bool groundEffects = false);

}  // namespace pe::content
