#include "game/frontend/StartScene.h"

#include "game/data/GameUtil.h"

namespace pe {

void StartScene::StartGame() {
    GameUtil::GetInstance().sceneName = "game";
    Engine::Get().LoadScene("game");
}

}  // namespace pe
