// Glinting: makes a skinned model glow and pulse. It switches on its material's
// emission and moves the emission colour's brightness (HSV value) up and down
// between two limits at a set rate, a triangle wave, while isPlayFlicker holds.
// The hue and saturation come from one of two colours, chosen by the player's
// indexLight. Nothing in the game starts it: the values set on it do
// (_autoStart on the first frame); PlayerController::Recover stops it.
#pragma once
#include <string>

#include "engine/core/engine.h"
#include "engine/render/color.h"
#include "engine/render/material.h"

namespace pe {

class SkinnedMeshRenderer;

class Glinting : public Behaviour<Glinting> {
    PE_COMPONENT(Glinting)
  public:
    /// Hue and saturation source while the player's indexLight is 0.
    Color color_White = Color(1, 1, 1, 1);
    /// Hue and saturation source while the player's indexLight is not 0.
    Color color_Red = Color(1, 0, 1, 1);
    /// Lowest brightness of the glow, in [0, 1].
    float minBrightness = 0;
    /// Highest brightness of the glow, in [0, 1], above minBrightness.
    float maxBrightness = 0.141f;
    /// Pulse rate in [0.2, 30]: one rise or one fall takes 1 / rate seconds.
    float rate = 2.5f;
    /// Start pulsing on the first frame.
    bool _autoStart = false;
    /// The pulse goes on only while this holds.
    bool isPlayFlicker = false;
    /// Current hue, saturation and brightness of the glow.
    float _h = 0, _s = 0, _v = 0;
    /// maxBrightness - minBrightness.
    float _deltaBrightness = 0;
    /// The model's skinned renderer, found on the first frame.
    Ref<SkinnedMeshRenderer> _renderer;
    /// The renderer's own material, whose emission is driven.
    MaterialPtr _material;
    /// Shader keyword that switches emission on.
    const std::string _keyword = "_EMISSION";
    /// Material colour that receives the glow.
    const std::string _colorName = "_EmissionColor";
    /// The running pulse sequence.
    CoroutineHandle _glinting;

    void Start() override;
    /// Switches emission on and (re)starts the pulse from minBrightness, rising.
    void StartGlinting();
    /// Switches emission off and stops the pulse.
    void StopGlinting();
    /// Checks the values set on the component, resetting and reporting those out of range.
    void OnValidate();

  private:
    Coroutine Pulse();
    /// The material the renderer was given before it made its own copy (the
    /// model's normal skin), so the glow can follow it when it is put back.
    MaterialPtr _source;
};

}  // namespace pe
