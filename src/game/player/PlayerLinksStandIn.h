// Stand-ins for the parts of the game the player components reach through
// PlayerLinks while those parts are not wired in: saved progress, globals,
// the player template table, a simple instance pool and a record of sounds.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace pe::player_links {

struct StandIn {
    int level = 0;
    int exp = 0;
    bool canStartGame = true;
    bool doubleExp = false;
    /// Player templates by level.
    std::vector<Ref<Object>> playerTemplates;
    /// Sounds played: (channel 0 or 1, name).
    std::vector<std::pair<int, std::string>> sounds;
    int vibrations = 0;
    /// Enemies taken back by JudgeIsDie.
    std::vector<Ref<Object>> eaten;
    int outRangeChecks = 0;
    struct Pool {
        Ref<Object> tmpl;
        std::vector<Ref<Object>> items;
        std::vector<bool> used;
        int lastIndex = 0;
    };
    std::vector<Pool> pools;
    std::map<Object*, std::pair<size_t, size_t>> handedOut;  // copy -> (pool, item)

    /// Back to a fresh process.
    void Reset() { *this = StandIn{}; }
};

/// The stand-in state (one per process).
StandIn& standIn();

}  // namespace pe::player_links
