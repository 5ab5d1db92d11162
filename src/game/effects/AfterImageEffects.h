// AfterImageEffects: leaves a fading trail of frozen copies of a skinned model.
// While _OpenAfterImage holds it bakes the current pose every _IntervalTime
// seconds of game time and draws each copy for _SurvivalTime seconds of real
// time, its alpha falling to 0, with a copy of the model's material switched
// to blending. The copies are drawn frame by frame: no scene objects are made.
#pragma once
#include <list>

#include "engine/core/engine.h"
#include "engine/render/color.h"
#include "game/effects/AfterImage.h"

namespace pe {

class SkinnedMeshRenderer;

/// How a material blends: the modes a material can be switched between.
enum class RenderingMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

class AfterImageEffects : public Behaviour<AfterImageEffects> {
    PE_COMPONENT(AfterImageEffects)
  public:
    /// The trail runs while this holds.
    bool _OpenAfterImage = false;
    /// Colour given to the copies; its alpha is overwritten as they fade.
    Color _AfterImageColor = Color(0, 0, 0, 1);
    /// Lifetime of each copy, real seconds.
    float _SurvivalTime = 1;
    /// Game seconds between copies.
    float _IntervalTime = 0.2f;
    /// Game seconds since the last copy.
    float _Time = 0;
    /// Alpha of a new copy.
    float _InitialAlpha = 1;
    /// The live copies, oldest first (made when the component is created).
    std::list<AfterImage> _AfterImageList;
    /// The model's skinned renderer, found when the component is created.
    Ref<SkinnedMeshRenderer> _SkinnedMeshRenderer;

    void Awake() override;
    void Update() override;

    /// Sets a material's blend state to one of the rendering modes.
    static void SetMaterialRenderingMode(Material& material, RenderingMode renderingMode);

  private:
    void CreateAfterImage();
    void UpdateAfterImage();
};

}  // namespace pe
