/*
 * Assembles a native advert from interface elements and wires it to its Native_Selfad component.
 * The component receives the placement id, the delay flag and pointers to the picture, logo and
 * caption it is to fill. Clicks on the picture and on the caption button both end in its
 * onAdClick. The root stays inactive during all of this and is switched on as the last step.
 */
#include "content/ads/native_ad_panel.h"

#include "content/ui/ui_art.h"
#include "engine/ui/sprite_art.h"
#include "engine/ui/ui_builder.h"
#include "game/ads/ADGGType.h"
#include "game/ads/Native_Selfad.h"

namespace pe::content {

namespace {
namespace A = ui_art;
}

Native_Selfad* BuildNativeAdPanel(Object* parent, const std::string& name, const NativeAdPanelSettings& s) {
    Object* root = ui::CreateElement(name, parent, s.position, s.size, s.anchor, s.anchor);
    // Built inactive so that the panel's references are in place before it first asks.
    root->SetActive(false);
    auto* ad = root->AddComponent<Native_Selfad>();
    root->AddComponent<ADGGType>();
    ad->posid = s.posid;
    ad->isDelay = s.isDelay;
    // The click handlers hold this Ref by value, since they outlive the function's local
    // variables.
    Ref<Native_Selfad> self = ad;

    // The body "bg": the main picture (a shaded card until one arrives), clickable,
    // under a thin rim; everything else of the advert sits on it.
    Object* frame = ui::CreateElement("bg", root, Vec2(0), s.size);
    Image* bg = ui::AddImage(frame, A::Cached("nativeAdWaiting", [] {
                                 art::PanelStyle p;
                                 p.fill = Color(0.12f, 0.28f, 0.42f, 1);
                                 p.radius = 12;
                                 p.shadeBottom = Color(0.6f, 0.7f, 0.8f, 1);
                                 return art::RoundedPanel(64, 64, p, "nativeAdWaiting");
                             }));
    // Slicing stretches the middle of the 64 by 64 card and keeps its rounded corners in shape, so
    // the same art serves every panel size.
    bg->type = Image::Type::Sliced;
    ui::AddButton(frame, [self] { self->onAdClick(); });
    Object* rimObj = ui::CreateElement("Rim", frame, Vec2(0), s.size);
    Image* rimImg = ui::AddImage(rimObj, A::Cached("nativeAdRim", [] {
                                     art::PanelStyle p;
                                     p.fill = Color::clear();
                                     p.outline = A::kPanelRim;
                                     p.outlineWidth = 4;
                                     p.radius = 12;
                                     return art::RoundedPanel(64, 64, p, "nativeAdRim");
                                 }));
    rimImg->type = Image::Type::Sliced;
    // The rim covers the whole picture, so it must not catch the clicks meant for "bg" below it.
    rimImg->raycastTarget = false;

    // Small "AD" tag in the top-left corner, as advert rules ask.
    Object* tag = ui::CreateElement("AdTag", frame, Vec2(14, -14), Vec2(64, 34), Vec2(0, 1), Vec2(0, 1));
    ui::AddImage(tag, A::Button(64, 34, Color(0.1f, 0.1f, 0.12f, 0.75f), Color(0.1f, 0.1f, 0.12f, 0.75f)))
        ->raycastTarget = false;
    ui::AddText(ui::CreateElement("Text", tag, Vec2(0), Vec2(64, 34)), "AD", 22, A::kTextLight,
                TextAnchor::MiddleCenter, FontStyle::Bold);

    // Logo and button scale with the panel. At the default 480 by 240 the logo is 81.6 units
    // square, 16 units in from the lower-left corner.
    const float logoSize = s.size.y * 0.34f;
    Object* logoObj = ui::CreateElement("logo", frame, Vec2(16, 16), Vec2(logoSize), Vec2(0, 0), Vec2(0, 0));
    Image* logo = ui::AddImage(logoObj, A::Cached("nativeAdLogo", [] {
                                   art::PanelStyle p;
                                   p.fill = Color(1, 1, 1, 0.9f);
                                   p.radius = 14;
                                   return art::RoundedPanel(64, 64, p, "nativeAdLogo");
                               }));
    logo->raycastTarget = false;
    // A logo that is not square keeps its proportions inside the square box.
    logo->preserveAspect = true;

    // At 480 by 240 this gives 201.6 by 52.8 units. The button art is cut to whole numbers, 201 by
    // 52, and the caption size comes to 24. With 16 units of margin at each side, logo and button
    // take about 315 of the 480 units, so they do not meet.
    const Vec2 buttonSize(s.size.x * 0.42f, s.size.y * 0.22f);
    Object* button = ui::CreateElement("Button", frame, Vec2(-16, 16), buttonSize, Vec2(1, 0), Vec2(1, 0));
    ui::AddImage(button, A::Button(static_cast<int>(buttonSize.x), static_cast<int>(buttonSize.y), A::kGold,
                                   Color(0.9f, 0.45f, 0.08f, 1)));
    ui::AddButton(button, [self] { self->onAdClick(); });
    // The caption starts empty; its text is left to the component, which reaches it through
    // adtext.
    Text* caption = ui::AddText(ui::CreateElement("adtext", button, Vec2(0), buttonSize), "",
                                static_cast<int>(buttonSize.y * 0.46f), A::kInk, TextAnchor::MiddleCenter,
                                FontStyle::Bold);

    ad->bg = bg;
    ad->logo = logo;
    ad->adtext = caption;
    // Activation has to stay below the assignments above, or the component could start with its
    // pointers unset.
    root->SetActive(true);
    return ad;
}

}  // namespace pe::content
