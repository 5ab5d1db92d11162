// GameUtil: the in-memory globals shared by the scenes: the scene the loading
// scene opens, the parsed species catalogue, three gameplay flags and the
// names of the sound clips. A process-wide singleton created on first use;
// nothing resets it on a scene change.
#pragma once
#include <memory>
#include <string>

#include "engine/json/json.h"

namespace pe {

class GameUtil {
  public:
    /// The single instance, created on first call with the initial values below.
    static GameUtil& GetInstance();
    /// Forgets the instance so the next GetInstance starts afresh (tests only).
    static void ResetInstance();

    /// Scene the loading scene opens.
    std::string sceneName = "StartScene";
    /// True once a run has started; no contacts or steering before.
    bool isCanStartGame = false;
    /// File name used by the alternative catalogue loaders.
    std::string speiesJsonUrl = "/Test.json";
    /// The species catalogue tree; nothing until a game scene has loaded it.
    pe::JsonValue speiesData;
    /// True while the double-experience boost runs.
    bool isGetDoubleExp = false;
    /// True while the game is paused.
    bool isStopGame = false;

    // Sound clip names (looked up in the "Sound" resource folder).
    static inline const std::string BTN_NAME = "btn";
    /// A second button sound.
    static inline const std::string BTN_1NAME = "btn_1";
    /// A creature eaten.
    static inline const std::string EAT_NAME = "eat";
    /// A pellet or small shrimp swallowed whole.
    static inline const std::string EATYINGYANG_NAME = "eatYingYang";
    /// An evolution.
    static inline const std::string LEVELUP_NAME = "LevelUp";
    /// Music of the first map.
    static inline const std::string MAP_1BG_NAME = "map_1BG";
    /// Music of the second map.
    static inline const std::string MAP_2BG_NAME = "map_2BG";
    /// A bounce or a hit.
    static inline const std::string PENGZHUANG_NAME = "PengZhuang";
    /// A bubble.
    static inline const std::string QIPAO_NAME = "QiPao";
    /// The failure panel.
    static inline const std::string FAILED_NAME = "Failed";
    /// The species banner sliding in.
    static inline const std::string SPEIESINFO_NAME = "SpeiesInfo";
    /// Praise "cool".
    static inline const std::string COOL_NAME = "cool";
    /// Praise "good".
    static inline const std::string GOOD_NAME = "good";
    /// Praise "great".
    static inline const std::string GREAT_1NAME = "great_1";
    /// A second "great".
    static inline const std::string GREAT_2NAME = "great_2";
    /// First sound of the eat chain.
    static inline const std::string DELETE_1NAME = "delete_1";
    /// Second sound of the eat chain.
    static inline const std::string DELETE_2NAME = "delete_2";
    /// Third sound of the eat chain.
    static inline const std::string DELETE_3NAME = "delete_3";
    /// Fourth sound of the eat chain.
    static inline const std::string DELETE_4NAME = "delete_4";
    /// Fifth sound of the eat chain.
    static inline const std::string DELETE_5NAME = "delete_5";
    /// Sixth sound of the eat chain.
    static inline const std::string DELETE_6NAME = "delete_6";

  private:
    GameUtil() = default;
    static std::unique_ptr<GameUtil> instance;
};

}  // namespace pe
