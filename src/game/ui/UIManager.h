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
    /// Panel shown before a run starts (hidden by OnStartGame).
    Ref<Object> StartPanel;
    /// The start button on that panel.
    Ref<Object> startGameBtn;
    /// The in-game interface (bar, buttons, joystick).
    Ref<Object> GamePanel;
    /// The joystick pad, shown once a run starts.
    Ref<Object> rockerBg;
    /// Charge image of the speed button.
    Ref<Image> addSpeedBtn;
    /// Seconds of speed boost a full charge holds (and takes to refill).
    float addSpeedAllCount = 1;
    /// Factor the boost multiplies the creature's speed by.
    int addSpeedTimes = 20;
    /// Fill image of the experience bar.
    Ref<Image> expValue;
    /// The current species' bright picture at the left end of the bar.
    Ref<Image> leftSpeies;
    /// The next species' grey picture at the right end of the bar.
    Ref<Image> rightSpeies;
    /// Experience needed for the next evolution.
    Ref<Text> expTxt;
    /// Experience gathered so far.
    Ref<Text> getExpTxt;
    /// Bright species pictures by level (0 to 19).
    std::vector<SpritePtr> speiesSprArr_Light;
    /// Grey species pictures by level (0 to 19): the species not reached yet.
    std::vector<SpritePtr> speiesSprArr_Gary;
    /// Red screen flash of a hit.
    Ref<Image> injureImg;
    /// The species banner that slides in when a creature has grown in.
    Ref<Object> levelInfo;
    /// The banner's species picture.
    Ref<Image> speiesSpr;
    /// The banner's species name.
    Ref<Text> speiesName;
    /// The banner's species description.
    Ref<Text> speiesDec;
    /// Seconds the banner takes to slide in or out.
    float infoMoveTime = 1;
    /// Template of one flying experience orb.
    Ref<Object> expPointTemplate;
    /// Parent of the orbs.
    Ref<Object> expParent;
    /// The first praise expression ("good"; the others "cool" and "great").
    Ref<Object> expression_1;
    /// The second praise expression.
    Ref<Object> expression_2;
    /// The third praise expression.
    Ref<Object> expression_3;
    /// The evolution dialog within a map.
    Ref<Object> levelUpDialog;
    /// Its background (grows in, shrinks away).
    Ref<Object> bg_2;
    /// Its picture of the species evolved into.
    Ref<Image> speiesImg;
    /// Its species name.
    Ref<Text> speiesName_1;
    /// Species information button (its first child carries an image).
    Ref<Object> speiesInfoBtn;
    /// The species dialog.
    Ref<Object> speiesInfoDialog;
    /// Its background.
    Ref<Object> bg_3;
    /// Its species picture.
    Ref<Image> speiesImg_1;
    /// Its species name.
    Ref<Text> speiesName_2;
    /// Its species description.
    Ref<Text> speiesInfo;
    /// Map-change panel.
    Ref<Object> UpLevelPanel;
    /// Its background (the failure panel's closing shrink also runs on it).
    Ref<Object> bg;
    /// Completion panel.
    Ref<Object> UpLevelCompelePanel;
    /// Its background.
    Ref<Object> compeleBg;
    /// Failure panel.
    Ref<Object> FailPanel;
    /// Its picture of the species the run was heading for.
    Ref<Image> speies;
    /// Its background.
    Ref<Object> bg_1;
    /// The failure panel's line above the species picture, worded by the progress reached.
    Ref<Text> failInfo;
    /// The flying reward-advert button.
    Ref<Image> lookAdImg;
    /// Indicator of the double-experience boost.
    Ref<Object> doubleExp;
    /// Seconds left of the double-experience boost.
    Ref<Text> doubleExpTxt;
    /// Indicator of the invincibility boost.
    Ref<Object> invincible;
    /// Seconds left of the invincibility boost.
    Ref<Text> invincibleTxt;
    /// Pictures of the flying reward-advert button: invincibility (0), double experience (1).
    std::vector<SpritePtr> adSprArr;
    /// The small dialog that asks before going back to the start scene.
    Ref<Object> homeDialog;
    /// Its background.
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
    /// True while the speed boost runs.
    bool isCanAddSpeed = false;
    /// Boost charge in seconds (0 to addSpeedAllCount).
    float addSpeedCount = 0;
    /// Seconds left of the double-experience boost.
    float effectTime_DoubleEffect = 15;
    /// Seconds left of the invincibility boost.
    float effectTime_Invincible = 15;
    /// Seconds between flights of the reward-advert button.
    float changeEffectTime = 40;
    /// The boost the next reward advert gives: 0 invincibility, 1 double experience.
    int effectIndex = 0;

    /// Registers the controller, clears the level's experience, wraps a saved level past 18 to 0.
    void Awake() override;
    /// Fills the bar, starts the music and the run, the advert flights and the orb pool.
    void Start() override;
    /// The space key holds the speed boost (down starts it, up ends it).
    void Update() override;
    /// Spends the boost charge while boosting, refills it otherwise (seconds of physics time).
    void FixedUpdate() override;

    // --- game flow and panels ------------------------------------------------
    /// Starts the run: hides the start panel, shows the game interface and the joystick.
    void OnStartGame();
    /// Plays the music of the saved level's map.
    void PlayMusicBg();
    /// Pauses the enemies (the "Enemy_AD" contact; the species dialog).
    void PauseGame();
    /// Ends PauseGame: the enemies move again.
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
    /// The failure panel's restart button: shrinks the panel away, then RestartGame.
    void CloseFailePanel();
    /// The failure panel's revival button: offers a rewarded video; watched to the end, the panel
    /// closes and OnResurgence revives the creature (closed early, the panel stays up).
    void Resurgence();
    /// The revival itself, once the video has paid: a new creature of the same level, with the
    /// experience kept, among a new population.
    void OnResurgence();
    /// A fresh start of the saved level: experience cleared, a new creature and population, the map shown.
    void RestartGame();
    /// Leaves for the start scene.
    void ReturnStartScene();
    /// The Home button: asks first, since leaving drops the level's experience.
    void ShowHomeDialog();
    /// "Stay" on that dialog: it shrinks away and play goes on.
    void CloseHomeDialog();

    // --- experience bar, level-up and evolution dialogs ---------------------
    /// Shows the saved experience over the level's need on the bar.
    void UpdateExpValue();
    /// Shows the current and next species' pictures at the bar's ends.
    void SureSpeiesEvolution();
    /// Refreshes the species button (each time a creature is activated).
    void UpdateSpeiesBtnInfo();
    /// The level-up check, run by each gain label when its rise ends.
    void LevelUpCheck();
    /// Opens the evolution dialog of a level within a map.
    void ShowLevelUpDialog();
    /// Opens the map-change panel (the last cell evolves into the first fish).
    void ShowUpLevelPanel();
    /// Opens the completion panel (the last species reached).
    void ShowUpLevelCompelePanel();
    /// Closes the evolution dialog; the creature shrinks and the next level starts.
    void CloseLevelUpDialog();
    /// Closes the map-change panel; the second map and its music start with the next level.
    void CloseUpLevelPanel();
    /// Closes the completion panel and leaves for the start scene.
    void CloseUpLevelCompelePanel();
    /// Opens the species dialog of the current level (the enemies pause meanwhile).
    void ShowSpeiesInfoDialog();
    /// Closes the species dialog; play goes on.
    void CloseSpeiesInfoDialog();
    /// Slides the species banner in (a new creature has grown in).
    void ShowSpeiesInfo();
    /// Slides the species banner out after a second.
    Coroutine HideLevelInfo();

    // --- boosts -------------------------------------------------------------
    /// Starts the speed boost when fully charged.
    void AddSpeed();
    /// Ends a running speed boost early.
    void CancelAddSpeed();
    /// Sends the reward-advert button flying every changeEffectTime seconds, the first after 5 s.
    void FlyLookAd();
    /// One flight of the reward-advert button, showing the boost it gives now.
    void StartFlyLookAd();
    /// The reward-advert button: a rewarded video that, watched to the end, gives its boost.
    void LookAdGetEffect();
    /// The map-change panel's advert button: a rewarded video for double experience, then the panel closes.
    void LookAdDoubleExp();
    /// Counts the invincibility boost down by whole seconds and ends it.
    Coroutine CountTimeInvincible();
    /// Counts the double-experience boost down by whole seconds and ends it.
    Coroutine CountTimeDoubleExp();

    // --- experience orbs and expressions --------------------------------------
    /// Fills the instance pool with 20 idle experience orbs.
    void CreateExpPoint();
    /// One stream of `num` orbs flying from the world position `pos` to the bar.
    Coroutine GetExpPoint(Vec3 pos, int num);
    /// Starts GetExpPoint(pos, num) on this component.
    void ShowExpPoint(const Vec3& pos, int num);
    /// Gives an orb that reached the bar back to the pool.
    void ReleaseExpPointUI(Object* expPointUi);
    /// A praise expression (the third and sixth catch of a streak).
    void ShowExpression();
    /// Shrinks a praise expression away after half a second.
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
