/*
 * Creates the shared game globals on first use and lets tests discard them.
 */
#include "game/data/GameUtil.h"

namespace pe {

std::unique_ptr<GameUtil> GameUtil::instance;

GameUtil& GameUtil::GetInstance() {
    if (!instance) instance.reset(new GameUtil());
    return *instance;
}

void GameUtil::ResetInstance() {
    instance.reset();
}

}  // namespace pe
