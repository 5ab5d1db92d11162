// UIManager: the experience bar, the species displays, the level-up check and
// the evolution screens (level-up dialog, map-change panel, completion panel),
// the species information dialog and the species banner.
#include <charconv>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/tween/tween.h"
#include "game/data/DataSave.h"
#include "game/data/GameUtil.h"
#include "game/i18n/LanguageManager.h"
#include "game/player/Game.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerPool.h"
#include "game/ui/UIManager.h"
#include "game/ui/ui_links.h"

namespace pe {

namespace {

namespace L = ui_links;

/// The catalogue record of a level, or an empty value when the catalogue has
/// none (the saved level is 19 after the last species).
JsonValue Record(int level) {
    const JsonValue& data = GameUtil::GetInstance().speiesData;
    if (!data.HasValue() || level < 0 || level >= data.Count()) return JsonValue();
    return data[level];
}

}  // namespace

// Fills the bar with the experience divided by the level's upgradeExp. With 30 of 120 it stands at
// 0.25; 150 of 120 is first cut to 120, so the bar is full and the label ends on 120. A level
// without a record leaves the bar and both texts as they were.
void UIManager::UpdateExpValue() {
    DataSave& save = DataSave::getInstance();
    int e = save.GetExpValue();
    const JsonValue record = Record(save.GetCurrentLevel());
    if (!record.HasValue()) return;
    const int n = record.GetInt("upgradeExp");
    Log::Info("获得的总经验+++" + std::to_string(e) + "升级需要经验" + std::to_string(n));
    if (e >= n) e = n;
    // A requirement of zero or less counts as a full bar, which also keeps the division away from
    // zero.
    const float f = n > 0 ? static_cast<float>(e) / static_cast<float>(n) : 1.0f;
    Log::Info("经验填充值" + FloatText(f));
    expValue->SetFillAmount(f);
    expTxt->text = std::to_string(n);
    // The pop ends 0.1 seconds later, when the label may be gone, so the callback holds a Ref and
    // tests it instead of keeping the raw pointer.
    Ref<Text> label = getExpTxt;
    Object* labelObj = getExpTxt->gameObject();
    DOScale(labelObj, Vec3(1.2f), 0.1f).OnComplete([label, e] {
        if (Text* t = label.TryGet()) {
            t->gameObject()->SetLocalScale(Vec3(1));
            t->text = std::to_string(e);
        }
    });
}

void UIManager::SureSpeiesEvolution() {
    const int level = DataSave::getInstance().GetCurrentLevel();
    if (level >= 0 && level < static_cast<int>(speiesSprArr_Light.size()))
        leftSpeies->sprite = speiesSprArr_Light[static_cast<size_t>(level)];
    if (level >= 0 && level < static_cast<int>(speiesSprArr_Gary.size()))
        rightSpeies->sprite = speiesSprArr_Gary[static_cast<size_t>(level)];
}

// The picture sits on the button's first child, so the order of the children matters: child 0 has
// to carry the Image, or this throws.
void UIManager::UpdateSpeiesBtnInfo() {
    Image* img = speiesInfoBtn->GetChild(0)->GetComponent<Image>();
    if (!img) throw MissingReferenceError("the species button's first child has no image");
    img->sprite = Entry(speiesSprArr_Light, DataSave::getInstance().GetCurrentLevel());
}

// Moves the save to the next level once the experience reaches upgradeExp, then opens the screen
// that fits. Experience equal to the requirement is enough. After the last species there is no
// record, so the check ends before anything is written.
void UIManager::LevelUpCheck() {
    DataSave& save = DataSave::getInstance();
    const int e = save.GetExpValue();
    const int level = save.GetCurrentLevel();
    Log::Info("获得的总经验" + std::to_string(e));
    const JsonValue record = Record(level);
    if (!record.HasValue()) return;
    if (e < record.GetInt("upgradeExp")) return;
    isUpLevel = true;
    {
        // The new level and its unlock reach the save together: a process
        // killed between them must not leave a level its unlock disagrees with.
        auto transaction = save.Transaction();
        // Both writes build on the level read at the top: from level 4 the save gets level 5 and
        // unlock 5.
        save.SaveIntVal(save.currentLev, level + 1);
        save.SetLevelUnLock(level + 1);
    }
    PlayerPool& pool = *PlayerPool::instance;
    // The creature's place is noted before a screen opens, because closing the level-up dialog
    // shrinks the creature and restarts the game.
    pool.beginPos = pool.currentPlayer->position();
    // Tests the level just finished, not the one just saved. Finishing 18 saves 19, past the last
    // species, and opens the completion panel; finishing 8 saves 9 and opens the map-change panel;
    // finishing 5 opens the ordinary dialog.
    if (level == 18)
        ShowUpLevelCompelePanel();
    else if (level == 8)
        ShowUpLevelPanel();
    else
        ShowLevelUpDialog();
}

// LevelUpCheck has saved the new level before calling this, so the level read here is the one just
// reached, and the picture and name are the new species'.
void UIManager::ShowLevelUpDialog() {
    L::ShowInsert();
    levelUpDialog->SetActive(true);
    PlayerController::instance->isCanEatEnemy = false;
    DOScale(bg_2.Get(), Vec3(1), 1.0f);
    DataSave& save = DataSave::getInstance();
    const int level = save.GetCurrentLevel();
    speiesImg->sprite = Entry(speiesSprArr_Light, level);
    const JsonValue record = Record(level);
    if (record.HasValue()) speiesName_1->text = Translated(record.GetText("playerName"));
    // The next level counts from nothing; experience left in place would already count towards its
    // requirement.
    save.ClearExpValue();
}

// Runs as a chain: the dialog shrinks for a second, the creature for 0.3 seconds, then the
// level-up sound plays and the game restarts. BeginClose turns away a second press during the
// shrink, which would otherwise start the chain twice.
void UIManager::CloseLevelUpDialog() {
    if (!BeginClose(Closing::LevelUpDialog)) return;
    L::ShowInsert();
    L::PlayEffect(GameUtil::BTN_NAME);
    KillTweens(bg_2.Get());  // a grow-in still running would fight the shrink
    // The callbacks use this directly, so the tween is given the manager as its owner.
    DOScale(bg_2.Get(), Vec3(0), 1.0f).SetOwner(this).OnComplete([this] {
        EndClose(Closing::LevelUpDialog);
        levelUpDialog->SetActive(false);
        DOScale(PlayerPool::instance->currentPlayer.Get(), Vec3(0), 0.3f).SetOwner(this).OnComplete([this] {
            L::PlayEffect(GameUtil::LEVELUP_NAME);
            RestartGame();
        });
    });
}

// Clears the experience as the ordinary dialog does, the new level being saved already.
void UIManager::ShowUpLevelPanel() {
    L::ShowInsert();
    UpLevelPanel->SetActive(true);
    PlayerController::instance->isCanEatEnemy = false;
    DOScale(bg.Get(), Vec3(1), 1.0f);
    DataSave::getInstance().ClearExpValue();
}

// Also the last step of the double experience video, whose reward sets its flag before coming
// here. The map changes first, then the music, and the restart comes last so that play resumes on
// the new map.
void UIManager::CloseUpLevelPanel() {
    if (!BeginClose(Closing::UpLevelPanel)) return;
    L::ShowInsert();
    L::PlayEffect(GameUtil::BTN_NAME);
    KillTweens(bg.Get());  // a grow-in still running would fight the shrink
    DOScale(bg.Get(), Vec3(0), 1.0f).SetOwner(this).OnComplete([this] {
        EndClose(Closing::UpLevelPanel);
        UpLevelPanel->SetActive(false);
        Game::instance->ChangeMap();
        PlayMusicBg();
        RestartGame();
    });
}

void UIManager::ShowUpLevelCompelePanel() {
    UpLevelCompelePanel->SetActive(true);
    PlayerController::instance->isCanEatEnemy = false;
    DOScale(compeleBg.Get(), Vec3(1), 1.0f);
    L::ShowInsert();
}

// Ends by loading StartScene instead of calling RestartGame, so eating is not switched back on
// here.
void UIManager::CloseUpLevelCompelePanel() {
    if (!BeginClose(Closing::CompelePanel)) return;
    L::ShowInsert();
    L::PlayEffect(GameUtil::BTN_NAME);
    KillTweens(compeleBg.Get());  // a grow-in still running would fight the shrink
    DOScale(compeleBg.Get(), Vec3(0), 1.0f).SetOwner(this).OnComplete([this] {
        EndClose(Closing::CompelePanel);
        UpLevelCompelePanel->SetActive(false);
        Engine::Get().LoadScene("StartScene");
    });
}

// The card slides in to x 258, and the end of that slide starts HideLevelInfo, which holds it for
// one second and sends it out to -291. With infoMoveTime at 0.5 the whole showing takes two
// seconds.
void UIManager::ShowSpeiesInfo() {
    L::PlayEffect(GameUtil::SPEIESINFO_NAME);
    const int level = DataSave::getInstance().GetCurrentLevel();
    speiesSpr->sprite = Entry(speiesSprArr_Light, level);
    const JsonValue record = Record(level);
    if (record.HasValue()) {
        speiesName->text = Translated(record.GetText("playerName"));
        speiesDec->text = Translated(record.GetText("playerDec"));
    }
    DOMoveX(levelInfo.Get(), 258, infoMoveTime).SetOwner(this).OnComplete([this] {
        StartCoroutine(HideLevelInfo());
    });
}

Coroutine UIManager::HideLevelInfo() {
    L::ShowInsert();
    co_await WaitForSeconds(1);
    DOMoveX(levelInfo.Get(), -291, infoMoveTime);
}

// Pauses the game and stops eating; both last until CloseSpeiesInfoDialog has finished its shrink,
// so the two methods have to be used as a pair.
void UIManager::ShowSpeiesInfoDialog() {
    L::ShowInsertB();
    L::PlayEffect(GameUtil::BTN_NAME);
    speiesInfoDialog->SetActive(true);
    PauseGame();
    PlayerController::instance->isCanEatEnemy = false;
    DOScale(bg_3.Get(), Vec3(1), 1.0f);
    const int level = DataSave::getInstance().GetCurrentLevel();
    speiesImg_1->sprite = Entry(speiesSprArr_Light, level);
    const JsonValue record = Record(level);
    if (record.HasValue()) {
        speiesName_2->text = Translated(record.GetText("playerName"));
        speiesInfo->text = Translated(record.GetText("playerDec"));
    }
}

void UIManager::CloseSpeiesInfoDialog() {
    if (!BeginClose(Closing::SpeiesInfoDialog)) return;
    L::PlayEffect(GameUtil::BTN_NAME);
    KillTweens(bg_3.Get());  // a grow-in still running would fight the shrink
    DOScale(bg_3.Get(), Vec3(0), 1.0f).SetOwner(this).OnComplete([this] {
        // Eating and play come back here, after the dialog is hidden, so the game stays paused for
        // the whole closing second.
        EndClose(Closing::SpeiesInfoDialog);
        speiesInfoDialog->SetActive(false);
        PlayerController::instance->isCanEatEnemy = true;
        ResumGame();
        L::ShowInsert();
    });
}

}  // namespace pe
