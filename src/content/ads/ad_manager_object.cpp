#include "content/ads/ad_manager_object.h"

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ad_manager.h"

namespace game {

namespace {

pe::Object* PanelChild(const char* name, pe::Object* parent, pe::Vec2 size, pe::Vec2 position) {
    pe::Object* o = pe::Object::Create(name, parent);
    pe::RectTransform* rt = o->AddRectTransform();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return o;
}

// The test panel: the start logo and one placeholder per advert kind. The
// placeholders stay hidden; the logo shows in domestic builds at start-up.
void BuildTestPanel(pe::Object* root) {
    pe::Object* canvas = PanelChild("Canvas_AD", root, {1920, 1080}, {0, 0});
    pe::Object* logo = PanelChild("Image", canvas, {1920, 1080}, {0, 0});
    logo->SetActive(false);
    pe::Object* test = PanelChild("ADTest", canvas, {1920, 1080}, {0, 0});
    test->SetActive(false);
    PanelChild("native", test, {600, 400}, {0, 0});
    PanelChild("nativeImg", test, {600, 400}, {0, 0});
    PanelChild("InsertTest", test, {1200, 800}, {0, 0});
    PanelChild("bannerTest", test, {1920, 150}, {0, -465});
    PanelChild("videoTest", test, {1920, 1080}, {0, 0});
    PanelChild("InsertVideo", test, {1920, 1080}, {0, 0});
    PanelChild("gameCenterDialog", test, {900, 600}, {0, 0});
}

}  // namespace

ADManagerSettings& DefaultADManagerSettings() {
    static ADManagerSettings settings;
    return settings;
}

pe::Object* CreateADManager(const ADManagerSettings& settings) {
    // Built inactive so the scene's values are in place before the manager wakes.
    pe::Object* root = pe::Object::Create("ADManager");
    root->SetActive(false);
    BuildTestPanel(root);
    auto* m = root->AddComponent<ADManager>();
    m->Locale_area = settings.Locale_area;
    m->hasMore = settings.hasMore;
    m->isApplication = settings.isApplication;
    m->hasInsert_Seconds = settings.hasInsert_Seconds;
    m->startAdtime = settings.startAdtime;
    m->calssl = settings.calssl;
    root->SetActive(true);
    return root;
}

}  // namespace game
