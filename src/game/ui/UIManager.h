// UIManager: the game scene's interface controller. Its shared core is reached
// by the creature, the enemies and the joystick through `_instance`: the play
// state (dead, evolving) and the label background that creature labels are
// drawn on. The same class carries the run's flow (start, injury, failure,
// restart, revival, pause), the experience bar and the evolution dialogs, the
// boosts, and the experience orbs and praise expressions.
//
// Every reference below is set by the scene that builds the interface; a
// missing one raises the engine's missing-reference error, which abandons the
// current call only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/texture.h"

namespace pe {

class PlayerController;

class UIManager : public Behaviour<UIManager> {
    PE_COMPONENT(UIManager)
  public:
    /// The live interface controller; set when the component is created.
    inline static Ref<UIManager> _instance;
    /// The live interface controller; raises the missing-reference error, saying so, when there is none.
    static UIManager& Get();
    /// True once a run has started and while play is not suspended: steering, contacts and eating
    /// happen only then. Raises the missing-reference error without an interface controller.
    static bool InPlay();

    // --- scene references and editor values, in declared order -----------------
    Ref<Object> StartPanel;
    Ref<Object> startGameBtn;
    Ref<Object> GamePanel;
    Ref<Object> rockerBg;
    /// Charge image of the speed button.
    Ref<Image> addSpeedBtn;
    float addSpeedAllCount = 1;
    int addSpeedTimes = 20;
    /// Fill image of the experience bar.
    Ref<Image> expValue;
    Ref<Image> leftSpeies;
    Ref<Image> rightSpeies;
    /// Experience needed for the next evolution.
    Ref<Text> expTxt;
    /// Experience gathered so far.
    Ref<Text> getExpTxt;
    /// Bright and grey species pictures by level (0 to 19).
    std::vector<SpritePtr> speiesSprArr_Light;
    std::vector<SpritePtr> speiesSprArr_Gary;
    Ref<Image> injureImg;
    /// Species banner and its contents.
    Ref<Object> levelInfo;
    Ref<Image> speiesSpr;
    Ref<Text> speiesName;
    Ref<Text> speiesDec;
    float infoMoveTime = 1;
    /// Template of one flying experience orb, and the orbs' parent.
    Ref<Object> expPointTemplate;
    Ref<Object> expParent;
    Ref<Object> expression_1;
    Ref<Object> expression_2;
    Ref<Object> expression_3;
    /// Level-up dialog, its background and contents.
    Ref<Object> levelUpDialog;
    Ref<Object> bg_2;
    Ref<Image> speiesImg;
    Ref<Text> speiesName_1;
    /// Species information button (its first child carries an image) and dialog.
    Ref<Object> speiesInfoBtn;
    Ref<Object> speiesInfoDialog;
    Ref<Object> bg_3;
    Ref<Image> speiesImg_1;
    Ref<Text> speiesName_2;
    Ref<Text> speiesInfo;
    /// Map-change panel and its background.
    Ref<Object> UpLevelPanel;
    Ref<Object> bg;
    /// Completion panel and its background.
    Ref<Object> UpLevelCompelePanel;
    Ref<Object> compeleBg;
    /// Failure panel, its species picture and background.
    Ref<Object> FailPanel;
    Ref<Image> speies;
    Ref<Object> bg_1;
    /// The failure panel's line above the species picture, worded by the progress reached.
    Ref<Text> failInfo;
    /// The flying reward-advert button and the two boost indicators.
    Ref<Image> lookAdImg;
    Ref<Object> doubleExp;
    Ref<Text> doubleExpTxt;
    Ref<Object> invincible;
    Ref<Text> invincibleTxt;
    std::vector<SpritePtr> adSprArr;
    /// The small dialog that asks before going back to the start scene, and its background.
    Ref<Object> homeDialog;
    Ref<Object> homeDialogBg;
    /// Background image of the level labels drawn above creatures in the GUI pass.
    std::shared_ptr<Texture> leveBg;

    // --- play state and boost state ------------------------------------------------
    /// The creature is dead: the failure panel is up and awaits a restart or a revival.
    bool isDie = false;
    /// An evolution is under way: a dialog or panel is up, or the new creature is growing in.
    bool isUpLevel = false;
    /// True while the creature is dead or evolving (no steering, contacts or creature labels).
    bool IsPlaySuspended() const { return isDie || isUpLevel; }
    bool isCanAddSpeed = false;
    float addSpeedCount = 0;
    float effectTime_DoubleEffect = 15;
    float effectTime_Invincible = 15;
    float changeEffectTime = 40;
    int effectIndex = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // --- game flow and panels ------------------------------------------------
    void OnStartGame();
    void PlayMusicBg();
    /// Pauses the enemies (the "Enemy_AD" contact; the species dialog).
    void PauseGame();
    void ResumGame();
    /// Pauses the enemies for an advert creature ("Enemy_AD"): the pause asks
    /// for an interstitial and ends by itself kAdPauseSeconds of game time
    /// later. Game time stands still while a host advert covers the game, so
    /// the enemies move again that long after the advert has been closed, or
    /// that long after the contact when no advert came (cooldown, no adverts).
    void PauseGameForAd();
    /// Game seconds an advert creature's pause lasts once nothing covers the game.
    static constexpr float kAdPauseSeconds = 1.5f;
    /// Screen flash for a hit that leaves the creature alive.
    void Injured();
    /// Opens the failure panel (a killing hit).
    void ShowFailPanel();
    /// The failure panel's line for a progress (experience gathered over needed, 0..1).
    static const char* FailWording(float progress);
    void CloseFailePanel();
    void Resurgence();
    void OnResurgence();
    void RestartGame();
    void ReturnStartScene();
    /// The Home button: asks first, since leaving drops the level's experience.
    void ShowHomeDialog();
    /// "Stay" on that dialog: it shrinks away and play goes on.
    void CloseHomeDialog();

    // --- experience bar, level-up and evolution dialogs ---------------------
    void UpdateExpValue();
    void SureSpeiesEvolution();
    /// Refreshes the species button (each time a creature is activated).
    void UpdateSpeiesBtnInfo();
    /// The level-up check, run by each gain label when its rise ends.
    void LevelUpCheck();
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

    /// The sprite of entry `index` of a picture list (raises the index error outside it).
    static SpritePtr Entry(const std::vector<SpritePtr>& list, int index);

    /// Panels whose closing shrink is running.
    enum class Closing {
        LevelUpDialog,
        UpLevelPanel,
        CompelePanel,
        SpeiesInfoDialog,
        FailPanel,
        HomeDialog,
        Count
    };
    /// True while `panel` is shrinking away after a button press.
    bool IsClosing(Closing panel) const { return closing_[static_cast<int>(panel)]; }

  private:
    /// The rewards of the flying advert button.
    void GrantInvincible();
    void GrantDoubleExp();
    /// Ends a running speed boost: speed and trail back on the creature that was sped up.
    void EndSpeedBoost();
    /// The creature whose speed the running boost multiplied.
    Ref<PlayerController> boostedPlayer_;
    /// A fresh run at the saved level: the population goes, the creature is made again, the
    /// population is dealt anew (a revival and a restart both end here).
    void RebuildRun();
    /// Marks `panel` as closing; false when it already is (a second press of a
    /// close button during the shrink, which must not run the follow-up again).
    bool BeginClose(Closing panel);
    void EndClose(Closing panel) { closing_[static_cast<int>(panel)] = false; }
    bool closing_[static_cast<int>(Closing::Count)] = {};
};

}  // namespace pe
