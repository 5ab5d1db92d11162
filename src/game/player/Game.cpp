/*
 * Picks one of two scene maps from the saved level at start, and lets a caller swap the first for
 * the second without reading the save.
 */
#include "game/player/Game.h"
#include "game/data/DataSave.h"

namespace pe {

void Game::Awake() {
    instance = this;
}

void Game::Start() {
    ShowMap();
}

void Game::ShowMap() {
    DataSave& save = DataSave::getInstance();
    const bool secondMap = save.GetCurrentLevel() > 8;
    map_1->SetActive(!secondMap);
    map_2->SetActive(secondMap);
}

void Game::ChangeMap() {
    if (!map_1->activeSelf()) return;
    map_1->SetActive(false);
    map_2->SetActive(true);
}

}  // namespace pe
