/*
 * Leaves a trail behind a skinned model by baking its pose into separate meshes and redrawing them
 * until they expire. Update first tries to add a copy, then ages, tints and draws the whole list.
 * Spacing between copies counts game time while their age counts real time, so slowing the game
 * spreads the copies out without making them last longer.
 */
#include "game/effects/AfterImageEffects.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"

namespace pe {

void AfterImageEffects::Awake() {
    _AfterImageList.clear();
    _SkinnedMeshRenderer = GetComponent<SkinnedMeshRenderer>();
}

void AfterImageEffects::Update() {
    // While the trail is off the list is left as it is: copies are neither drawn nor erased. Their
    // age still grows with real time, so overdue ones go on the first update after it is switched
    // on again.
    if (!_OpenAfterImage) return;
    if (!_SkinnedMeshRenderer) {
        _OpenAfterImage = false;
        return;
    }
    _Time += Time::deltaTime();
    CreateAfterImage();
    UpdateAfterImage();
}

void AfterImageEffects::CreateAfterImage() {
    if (_Time < _IntervalTime) return;
    // The remainder is dropped rather than carried over: with an interval of 0.2 and a copy made
    // at 0.21, the next one is due 0.2 after this moment.
    _Time = 0;
    SkinnedMeshRenderer* skin = _SkinnedMeshRenderer.Get();
    auto mesh = std::make_shared<Mesh>();
    skin->BakeMesh(*mesh);
    // The material is copied because its blend state and colour are changed below and during the
    // fade; the model's own material must keep its look.
    auto material = Material::CopyOf(*skin->material());
    SetMaterialRenderingMode(*material, RenderingMode::Fade);
    // The transform is stored now, so the copy stays where the model stood while the model moves
    // on.
    _AfterImageList.emplace_back(std::move(mesh), std::move(material), gameObject()->localToWorldMatrix(),
                                 _InitialAlpha, Time::realtimeSinceStartup(), _SurvivalTime);
}

void AfterImageEffects::UpdateAfterImage() {
    const float now = Time::realtimeSinceStartup();
    RenderWorld& world = Engine::Get().render();
    const int layer = gameObject()->layer();
    for (auto it = _AfterImageList.begin(); it != _AfterImageList.end();) {
        AfterImage& image = *it;
        const float elapsed = now - image._StartTime;
        if (elapsed > image._Duration) {
            it = _AfterImageList.erase(it);  // its mesh and material go with it
            continue;
        }
        if (image._Material->HasProperty("_Color")) {
            // The factor is applied to the alpha already reduced in earlier frames, so the fade
            // compounds. With a duration of 1 and updates at 0.1 and 0.2 seconds, alpha goes from
            // 1 to 0.9 and then to 0.72.
            image._Alpha *= 1 - elapsed / image._Duration;
            // One colour member serves all the copies: its alpha is overwritten just before each
            // use, and only red, green and blue carry over.
            _AfterImageColor.a = image._Alpha;
            Log::Info("材质有颜色属性" + std::to_string(image._Alpha));
            image._Material->SetColor("_Color", _AfterImageColor);
        }
        world.DrawMesh(image._Mesh, image._Matrix, image._Material, layer);
        ++it;
    }
}

void AfterImageEffects::SetMaterialRenderingMode(Material& material, RenderingMode renderingMode) {
    struct Blend {
        BlendMode src, dst;
        int zWrite;
        bool alphaTest, alphaBlend, premultiply;
        int queue;
    };
    Blend b;
    switch (renderingMode) {
        case RenderingMode::Opaque:
            b = {BlendMode::One, BlendMode::Zero, 1, false, false, false, RenderQueue::FromShader};
            break;
        case RenderingMode::Cutout:
            b = {BlendMode::One, BlendMode::Zero, 1, true, false, false, RenderQueue::AlphaTest};
            break;
        // Fade weighs the copy by its alpha and the background by the rest: at alpha 0.25 a
        // quarter of the copy covers three quarters of what is behind. Depth is not written, so a
        // faint copy does not hide things drawn after it.
        case RenderingMode::Fade:
            b = {BlendMode::SrcAlpha,     BlendMode::OneMinusSrcAlpha, 0, false, true, false,
                 RenderQueue::Transparent};
            break;
        case RenderingMode::Transparent:
            b = {BlendMode::One, BlendMode::OneMinusSrcAlpha, 0, false, false,
                 true,           RenderQueue::Transparent};
            break;
        // A value outside the enum leaves the material untouched.
        default:
            return;
    }
    material.SetInt("_SrcBlend", static_cast<int>(b.src));
    material.SetInt("_DstBlend", static_cast<int>(b.dst));
    material.SetInt("_ZWrite", b.zWrite);
    auto keyword = [&](const char* name, bool on) {
        if (on)
            material.EnableKeyword(name);
        else
            material.DisableKeyword(name);
    };
    // All three keywords are set or cleared on each call, so nothing of the previous mode stays
    // on.
    keyword("_ALPHATEST_ON", b.alphaTest);
    keyword("_ALPHABLEND_ON", b.alphaBlend);
    keyword("_ALPHAPREMULTIPLY_ON", b.premultiply);
    material.SetRenderQueue(b.queue);
}

}  // namespace pe
