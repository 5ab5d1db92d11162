/*
 * Drives the emission colour of a skinned model's material as a triangle wave in brightness. Start
 * fetches the materials and must run before StartGlinting, which switches emission on and launches
 * the Pulse coroutine. Pulse changes the colour once per frame until isPlayFlicker drops or
 * StopGlinting ends it.
 */
#include "game/effects/Glinting.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "game/player/PlayerController.h"

namespace pe {

namespace {

// The player's glow colour choice; 0 while there is no player.
int IndexLight() {
    const PlayerController* pc = PlayerController::instance.TryGet();
    return pc ? pc->indexLight : 0;
}

}  // namespace

void Glinting::Start() {
    _renderer = GetComponent<SkinnedMeshRenderer>();
    if (!_renderer) throw MissingReferenceError("Glinting needs a skinned mesh renderer on its object");
    // The shared material has to be read before material() gives the renderer its own copy; Pulse
    // compares against it to recognise the normal skin.
    _source = _renderer->sharedMaterial();
    _material = _renderer->material();
    if (_autoStart) StartGlinting();
}

void Glinting::StartGlinting() {
    if (!_material) throw MissingReferenceError("Glinting has no material yet");
    _material->EnableKeyword(_keyword);
    // An earlier pulse is ended first, otherwise two coroutines would move the same brightness.
    if (_glinting.IsRunning()) StopCoroutine(_glinting);
    _glinting = StartCoroutine(Pulse());
}

void Glinting::StopGlinting() {
    if (_material) _material->DisableKeyword(_keyword);
    if (_glinting.IsRunning()) StopCoroutine(_glinting);
    _glinting = CoroutineHandle();
}

Coroutine Glinting::Pulse() {
    // The colour is chosen once per start, so a later change of indexLight shows only after the
    // pulse is started again.
    const Color base = IndexLight() != 0 ? color_Red : color_White;
    Color::RGBToHSV(base, _h, _s, _v);
    _v = minBrightness;
    _deltaBrightness = maxBrightness - minBrightness;
    bool rising = true;
    // When the flag drops the loop ends with the last colour and the emission keyword still in
    // place; StopGlinting is what switches emission off.
    while (isPlayFlicker) {
        // With a range of 0.141, rate 2.5 and frames of 0.02 s the step is 0.00705, so one rise
        // takes 20 frames or 0.4 s.
        const float step = _deltaBrightness * Time::deltaTime() * rate;
        if (rising) {
            _v += step;
            // The direction turns only after the limit is passed, so the brightness can overshoot
            // it by up to one step.
            rising = _v <= maxBrightness;
        } else {
            _v -= step;
            rising = _v <= minBrightness;
        }
        // The skin put back after another one was worn (the invincible skin and
        // back): the glow goes on on the renderer's fresh copy of it. While
        // another skin is worn, that skin keeps its own look.
        if (SkinnedMeshRenderer* r = _renderer.TryGet(); r && r->sharedMaterial() == _source) {
            _material = r->material();
            _material->EnableKeyword(_keyword);
        }
        _material->SetColor(_colorName, Color::HSVToRGB(_h, _s, _v));
        co_await NextFrame();
        if (IndexLight() == 0) Log::Info("三锁");
    }
}

void Glinting::OnValidate() {
    if (minBrightness < 0 || minBrightness > 1) {
        minBrightness = 0;
        Log::Error("最低亮度超出取值范围[0, 1]，已重置为0。");
    }
    if (maxBrightness < 0 || maxBrightness > 1) {
        maxBrightness = 1;
        Log::Error("最高亮度超出取值范围[0, 1]，已重置为1。");
    }
    // This check comes after the single range checks because a reset there can make the limits
    // meet. Equal limits count as wrong too: 0.5 and 0.5 become 0 and 1.
    if (minBrightness >= maxBrightness) {
        minBrightness = 0;
        maxBrightness = 1;
        Log::Error("最低亮度[MinBrightness]必须低于最高亮度[MaxBrightness]，已分别重置为0/1！");
    }
    if (rate < 0.2f || rate > 30) {
        rate = 1;
        Log::Error("闪烁频率超出取值范围[0.2, 30.0]，已重置为1.0。");
    }
    _deltaBrightness = maxBrightness - minBrightness;
    // Only hue and saturation are kept; the brightness goes to a local so that _v is not
    // disturbed.
    float v = 0;
    Color::RGBToHSV(color_White, _h, _s, v);
}

}  // namespace pe
