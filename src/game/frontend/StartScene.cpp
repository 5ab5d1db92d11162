/*
 * Runs the start screen: looping tweens and drifting fog for decoration, and button handlers that
 * switch panels, pick a species strip or start the game. Most handlers also play the click sound
 * and ask the advert manager for an advert. Starting the game goes through the "Loading" scene,
 * which learns its target from GameUtil.
 */
#include "game/frontend/StartScene.h"

#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "game/ads/ADManager.h"
#include "game/data/GameUtil.h"
#include "game/frontend/StartScenePlayeSound.h"

namespace pe {

namespace {

void PlayClick() {
    StartScenePlayeSound::instance->PlayBtnSound();
}

// Only x is set, so the strip returns to its shown position sideways and keeps its own height and
// depth.
void ShowStrip(Object* strip) {
    strip->SetActive(true);
    Vec3 p = strip->localPosition();
    p.x = StartScene::kStripShownX;
    strip->SetLocalPosition(p);
}

// Relies on the order of the button's children: child 0 carries the picture and child 1 is the
// part shown only while selected.
void SetFace(Object* button, const SpritePtr& face, bool selected) {
    button->GetChild(0)->GetComponent<Image>()->sprite = face;
    button->GetChild(1)->SetActive(selected);
}

}  // namespace

void StartScene::Start() {
    Image* s = star.Get();
    // The alpha runs to 0 and back without end, each way taking flickerTime; the button's pulse
    // below takes half as long.
    DOFloat(
        Ref<Component>(s), [s] { return s->color.a; }, [s](float a) { s->color.a = a; }, 0.0f, flickerTime)
        .SetLoops(-1, LoopType::Yoyo);
    DOScale(startBtn.Get(), Vec3(0.8f), flickerTime * 0.5f).SetLoops(-1, LoopType::Yoyo);
    Invoke("ys", 1.0f, [this] { ys(); });
}

void StartScene::ys() {
    ADManager::_instance->showInsertB();
}

void StartScene::Update() {
    const float dx = fogMoveSpeed * Time::deltaTime();
    Object* fogs[3] = {fog_1.Get(), fog_2.Get(), fog_3.Get()};
    for (Object* f : fogs) {
        Vec3 p = f->position();
        p.x += dx;
        f->SetPosition(p);
    }
    // Movement is along world x, but the end test and the reset use local positions, so startPos
    // and endPos are relative to the fog's parent.
    for (Object* f : fogs)
        if (f->localPosition().x >= endPos.x) f->SetLocalPosition(startPos);
}

void StartScene::StartGame() {
    PlayClick();
    // The name must be set before the switch, because LoadingControl reads it when the loading
    // scene starts.
    GameUtil::GetInstance().sceneName = "game";
    Engine::Get().LoadScene("Loading");
    // The advert bridge survives the switch: this request reaches its gate in the loading scene.
    ADManager::_instance->showInsert();
}

void StartScene::ShowSpeiesPanel() {
    ADManager::_instance->showInsert();
    PlayClick();
    startPanel->SetActive(false);
    speiesTreePanel->SetActive(true);
    // The panel opens on the baoZi strip, whichever strip was showing when it was last closed.
    OnSelectSpeies(0);
}

void StartScene::ReturnStartPanel() {
    ADManager::_instance->showInsert();
    PlayClick();
    speiesTreePanel->SetActive(false);
    startPanel->SetActive(true);
}

// Entries 2 and 3 of selectSprArr are the selected faces of baoZi and fish, and 0 and 1 the
// unselected ones. An index other than 0 or 1 only plays the click.
void StartScene::OnSelectSpeies(int index) {
    PlayClick();
    if (index == 1) {
        ADManager::_instance->showInsert();
        SetFace(fishBtn.Get(), selectSprArr.at(3), true);
        ShowStrip(fish.Get());
        baoZi->SetActive(false);
        SetFace(baoZiBtn.Get(), selectSprArr.at(0), false);
    } else if (index == 0) {
        ADManager::_instance->showInsert();
        SetFace(baoZiBtn.Get(), selectSprArr.at(2), true);
        ShowStrip(baoZi.Get());
        SetFace(fishBtn.Get(), selectSprArr.at(1), false);
        fish->SetActive(false);
    }
}

}  // namespace pe
