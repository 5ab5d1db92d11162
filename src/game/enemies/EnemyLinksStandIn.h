// Stand-ins for the parts of the game the enemy components reach through
// EnemyLinks while those parts are not wired in: the saved level, the current
// level's enemy entries, the template table, the player and a simple pool.
#pragma once
#include <map>
#include <vector>

#include "engine/core/object.h"

namespace pe::enemy_links {

struct StandIn {
    struct Entry {
        int species;
        int density;
    };
    int level = 0;
    bool stopGame = false;
    bool suspended = false;
    std::vector<Entry> entries;
    std::map<int, Ref<Object>> templates;
    Ref<Object> player;
    struct Pool {
        Ref<Object> tmpl;
        std::vector<Ref<Object>> items;
        std::vector<bool> used;
        int lastIndex = 0;
    };
    std::vector<Pool> pools;
    std::map<Object*, size_t> handedOut;  // copy -> pool index
};

/// The stand-in state (one per process).
StandIn& standIn();

}  // namespace pe::enemy_links
