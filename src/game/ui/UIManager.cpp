// UIManager: creation, first frame, and the run's flow: start, pause, injury,
// failure, restart, revival and the way back to the start scene.
#include "game/ui/UIManager.h"

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "game/ads/ADManager.h"
#include "game/data/DataSave.h"
#include "game/data/GameUtil.h"
#include "game/enemies/EnemyPool.h"
#include "game/i18n/LanguageManager.h"
#include "game/player/Game.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerPool.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ui_links.h"

namespace pe {

namespace ui_links {

// Interstitials are optional: without a live ADManager the call does nothing and the game flow
// goes on.
void ShowInsert() {
    if (pe::ADManager* ads = pe::ADManager::_instance.TryGet()) ads->showInsert();
}
void ShowInsertB() {
    if (pe::ADManager* ads = pe::ADManager::_instance.TryGet()) ads->showInsertB();
}
// A reward needs the manager, so there is no quiet way out here as there is for interstitials. The
// null second callback means that nothing is run when the video does not pay.
void ShowVideo(std::function<void()> reward) {
    pe::ADManager::_instance->showVideo(std::move(reward), nullptr);
}
void PlayEffect(const std::string& name) {
    if (AudioManager* audio = AudioManager::_instance.TryGet()) audio->PlayEffectAudio(name);
}
void PlayMusic(const std::string& name) {
    if (AudioManager* audio = AudioManager::_instance.TryGet()) audio->PlayBgAudio(name);
}

}  // namespace ui_links

namespace L = ui_links;

UIManager& UIManager::Get() {
    if (UIManager* ui = _instance.TryGet()) return *ui;
    throw MissingReferenceError("there is no interface controller (UIManager) in the scene");
}

// The start flag is tested first, so before a run has started Get() is not reached and cannot
// raise.
bool UIManager::InPlay() {
    return GameUtil::GetInstance().isCanStartGame && !Get().IsPlaySuspended();
}

SpritePtr UIManager::Entry(const std::vector<SpritePtr>& list, int index) {
    return At(list, index);
}

// Tests and sets in one step: the first press gets true, later ones false until EndClose. A caller
// that got true must therefore reach EndClose, or the panel can't be closed again.
bool UIManager::BeginClose(Closing panel) {
    bool& flag = closing_[static_cast<int>(panel)];
    if (flag) return false;
    flag = true;
    return true;
}

void UIManager::Awake() {
    _instance = this;
    DataSave& save = DataSave::getInstance();
    save.ClearExpValue();
    // Level 18 is kept and 19 goes back to 0. The failure panel shows the picture of level + 1,
    // and the picture lists end at 19.
    if (save.GetCurrentLevel() > 18) save.SetCurrentLevel(0);
}

void UIManager::Start() {
    addSpeedCount = addSpeedAllCount;
    addSpeedBtn->gameObject()->SetActive(false);
    PlayMusicBg();
    UpdateExpValue();
    OnStartGame();
    FlyLookAd();
    CreateExpPoint();
    DOScale(speiesInfoBtn.Get(), Vec3(1.2f), 0.5f).SetLoops(-1, LoopType::Yoyo);
    UpdateSpeiesBtnInfo();
}

void UIManager::PlayMusicBg() {
    // Levels 0 to 8 play the first map's music, 9 and up the second's.
    L::PlayMusic(DataSave::getInstance().GetCurrentLevel() <= 8 ? GameUtil::MAP_1BG_NAME
                                                                : GameUtil::MAP_2BG_NAME);
}

void UIManager::OnStartGame() {
    startGameBtn->SetActive(false);
    StartPanel->SetActive(false);
    GamePanel->SetActive(true);
    rockerBg->SetActive(true);
    GameUtil::GetInstance().isCanStartGame = true;
    SureSpeiesEvolution();
}

void UIManager::PauseGame() {
    GameUtil::GetInstance().isStopGame = true;
    L::ShowInsertB();
}

void UIManager::PauseGameForAd() {
    PauseGame();
    // Dropping the pending end makes a new contact restart the wait: contacts at 0 and 1 second
    // end the pause at 2.5 seconds, not at 1.5.
    CancelInvoke("EndAdPause");
    Invoke("EndAdPause", kAdPauseSeconds, [this] {
        // The species dialog keeps its own pause until it is closed.
        if (speiesInfoDialog && speiesInfoDialog->activeSelf()) return;
        GameUtil::GetInstance().isStopGame = false;
        Log::Info("广告暂停结束");
    });
}

void UIManager::ResumGame() {
    GameUtil::GetInstance().isStopGame = false;
    L::ShowInsert();
}

void UIManager::Injured() {
    Image* img = injureImg.Get();
    img->gameObject()->SetActive(true);
    Ref<Image> handle = img;
    // Six yoyo passes of half a second raise and lower the alpha three times in 3 seconds. The
    // even count brings it back to its starting value before the image is hidden.
    DOFloat(
        Ref<Component>(img), [handle] { return handle->color.a; },
        [handle](float a) {
            if (Image* i = handle.TryGet()) i->color.a = a;
        },
        1.0f, 0.5f)
        .SetLoops(6, LoopType::Yoyo)
        .OnComplete([handle] {
            if (Image* i = handle.TryGet()) i->gameObject()->SetActive(false);
        });
}

const char* UIManager::FailWording(float progress) {
    if (progress >= 0.7f) return "So close to becoming";
    if (progress >= 0.3f) return "On the way to becoming";
    return "Next you could become";
}

void UIManager::ShowFailPanel() {
    Log::Info("打开失败面板");
    L::ShowInsert();
    L::PlayEffect(GameUtil::FAILED_NAME);
    // Worded by the progress reached in the level, before the panel shows (its
    // translation reads the text when it appears).
    if (failInfo) {
        DataSave& save = DataSave::getInstance();
        const JsonValue& data = GameUtil::GetInstance().speiesData;
        const int level = save.GetCurrentLevel();
        // Stays 0 when the level has no usable entry or needs nothing, which picks the lowest
        // wording. 45 gathered of 60 needed gives 0.75, "So close to becoming".
        float progress = 0;
        if (data.HasValue() && level >= 0 && level < data.Count() && data[level].Has("upgradeExp")) {
            const int need = data[level].GetInt("upgradeExp");
            progress = need > 0 ? static_cast<float>(save.GetExpValue()) / static_cast<float>(need) : 0;
        }
        failInfo->text = Translated(FailWording(progress));
    }
    FailPanel->SetActive(true);
    speies->sprite = Entry(speiesSprArr_Light, DataSave::getInstance().GetCurrentLevel() + 1);
    // Nothing here switches eating back on for this creature: restart and revival both replace it
    // through RebuildRun.
    PlayerController::instance->isCanEatEnemy = false;
    DOScale(bg_1.Get(), Vec3(1), 1.0f).SetOwner(this);
}

void UIManager::CloseFailePanel() {
    // Restart and revival share the failure panel: one press of either until its shrink has run.
    if (!BeginClose(Closing::FailPanel)) return;
    L::ShowInsert();
    L::PlayEffect(GameUtil::BTN_NAME);
    DataSave::getInstance().ClearExpValue();
    KillTweens(bg_1.Get());  // a grow-in still running would fight the shrink
    DOScale(bg_1.Get(), Vec3(0), 1.0f).SetOwner(this).OnComplete([this] {
        EndClose(Closing::FailPanel);
        FailPanel->SetActive(false);
        RestartGame();
    });
}

// The video is requested only when the shrink has ended. The panel object stays active at scale 0
// meanwhile, which is how the failure callback knows that it may grow it back. Unlike
// CloseFailePanel, this leaves the experience untouched.
void UIManager::Resurgence() {
    if (!BeginClose(Closing::FailPanel)) return;
    L::PlayEffect(GameUtil::BTN_NAME);
    KillTweens(bg_1.Get());
    DOScale(bg_1.Get(), Vec3(0), 1.0f).SetOwner(this).OnComplete([this] {
        // Released before the video starts, so both buttons work again if the panel comes back.
        EndClose(Closing::FailPanel);
        Ref<UIManager> self = this;
        ADManager::_instance->showVideo(
            [self] {
                UIManager* ui = self.Get();
                ui->FailPanel->SetActive(false);
                ui->OnResurgence();
            },
            // A video that fails or is closed early brings the panel back for another try.
            [self] {
                if (UIManager* ui = self.TryGet(); ui && ui->FailPanel->activeSelf())
                    DOScale(ui->bg_1.Get(), Vec3(1), 1.0f).SetOwner(ui);
            });
    });
}

// Only the creature and the population are renewed; the saved experience and the bar stay as they
// were.
void UIManager::OnResurgence() {
    RebuildRun();
}

void UIManager::RestartGame() {
    L::ShowInsert();
    // Cleared before UpdateExpValue, which shows the saved value and would otherwise put the old
    // amount on the bar.
    DataSave::getInstance().ClearExpValue();
    UpdateExpValue();
    SureSpeiesEvolution();
    RebuildRun();
    Game::instance->ShowMap();
}

void UIManager::RebuildRun() {
    EnemyPool::instance->RealeseAllSpace();
    // Fetched before ClearPlayer, since the bubbles belong to the outgoing controller and
    // CreatePlayer brings in another one. The enemies are dealt last, when the new creature
    // exists.
    PlayerController* old = PlayerController::instance.TryGet();
    PlayerPool::Get().ClearPlayer();
    if (!old) throw MissingReferenceError("no player controller to release the bubbles of");
    old->RealeaseAllBubble();
    PlayerPool::Get().CreatePlayer();
    EnemyPool::instance->EnemyTypeDeal();
}

void UIManager::ShowHomeDialog() {
    // Also true while the closing shrink runs, so the dialog can't be reopened until that has
    // ended.
    if (homeDialog->activeSelf()) return;
    L::PlayEffect(GameUtil::BTN_NAME);
    homeDialog->SetActive(true);
    GameUtil::GetInstance().isStopGame = true;  // the enemies wait while the player decides
    KillTweens(homeDialogBg.Get());
    DOScale(homeDialogBg.Get(), Vec3(1), 0.3f).SetOwner(this);
}

void UIManager::CloseHomeDialog() {
    if (!BeginClose(Closing::HomeDialog)) return;
    L::PlayEffect(GameUtil::BTN_NAME);
    KillTweens(homeDialogBg.Get());
    // The pause is lifted at the end of the shrink, so the enemies wait another 0.3 seconds after
    // the press.
    DOScale(homeDialogBg.Get(), Vec3(0), 0.3f).SetOwner(this).OnComplete([this] {
        EndClose(Closing::HomeDialog);
        homeDialog->SetActive(false);
        // The species dialog keeps its own pause until it is closed.
        if (!speiesInfoDialog->activeSelf()) GameUtil::GetInstance().isStopGame = false;
    });
}

// The experience is not cleared here; Awake does that when the game scene is next created.
void UIManager::ReturnStartScene() {
    L::ShowInsert();
    L::PlayEffect(GameUtil::BTN_NAME);
    Engine::Get().LoadScene("StartScene");
}

}  // namespace pe
