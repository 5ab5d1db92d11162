/*
 * Builds the single GameUtil on first use; ResetInstance destroys it, so references obtained
 * earlier must not be kept.
 */
#include "game/data/game_util.h"

std::unique_ptr<GameUtil> GameUtil::instance;

GameUtil& GameUtil::GetInstance() {
    if (!instance) instance.reset(new GameUtil());
    return *instance;
}

void GameUtil::ResetInstance() {
    instance.reset();
}
