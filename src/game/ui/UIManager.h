// UIManager: the game scene's interface controller. This file holds its shared
// core, reached by the creature, the enemies and the joystick through
// `_instance`: the play state (dead, evolving) and the label background that
// creature labels are drawn on. The panels, the experience bar, the boosts and
// the orbs are operations of the same class; until they are built their
// bodies do nothing, so that every caller links against the final names.
#pragma once
#include <memory>

#include "engine/core/engine.h"

namespace pe {

struct Texture;

class UIManager : public Behaviour<UIManager> {
    PE_COMPONENT(UIManager)
public:
    /// The live interface controller; set when the component is created.
    inline static Ref<UIManager> _instance;

    /// Background image of the level labels drawn above creatures in the GUI pass.
    std::shared_ptr<Texture> leveBg;
    /// The creature is dead: the failure panel is up and awaits a restart or a revival.
    bool isDie = false;
    /// An evolution is under way: a dialog or panel is up, or the new creature is growing in.
    bool isUpLevel = false;

    void Awake() override;

    // --- game flow and panels ------------------------------------------------
    void OnStartGame();
    void PlayMusicBg();
    /// Pauses the enemies (the "Enemy_AD" contact; the species dialog).
    void PauseGame();
    void ResumGame();
    /// Screen flash for a hit that leaves the creature alive.
    void Injured();
    /// Opens the failure panel (a killing hit).
    void ShowFailPanel();
    void CloseFailePanel();
    void Resurgence();
    void OnResurgence();
    void RestartGame();
    void ReturnStartScene();

    // --- experience bar, level-up and evolution dialogs ---------------------
    void UpdateExpValue();
    void SureSpeiesEvolution();
    /// Refreshes the species button (each time a creature is activated).
    void UpdateSpeiesBtnInfo();
    void ShowLevelUpDialog();
    void ShowUpLevelPanel();
    void ShowUpLevelCompelePanel();
    void CloseLevelUpDialog();
    void CloseUpLevelPanel();
    void CloseUpLevelCompelePanel();
    void ShowSpeiesInfoDialog();
    void CloseSpeiesInfoDialog();
    /// Slides the species banner in (a new creature has grown in).
    void ShowSpeiesInfo();
    Coroutine HideLevelInfo();

    // --- boosts -------------------------------------------------------------
    void AddSpeed();
    void CancelAddSpeed();
    void FlyLookAd();
    void StartFlyLookAd();
    void LookAdGetEffect();
    void LookAdDoubleExp();
    Coroutine CountTimeInvincible();
    Coroutine CountTimeDoubleExp();

    // --- experience orbs and expressions --------------------------------------
    void CreateExpPoint();
    /// One stream of `num` orbs flying from the world position `pos` to the bar.
    Coroutine GetExpPoint(Vec3 pos, int num);
    /// Starts GetExpPoint(pos, num) on this component.
    void ShowExpPoint(const Vec3& pos, int num);
    void ReleaseExpPointUI(Object* expPointUi);
    /// A praise expression (the third and sixth catch of a streak).
    void ShowExpression();
    Coroutine HideExpression(Ref<Object> expression);
};

}  // namespace pe
