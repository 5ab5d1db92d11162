/*
 * Init stores the amount, picks the digit pictures from it and starts the rise, whose end gives
 * the label back and then runs the level-up check.
 */
#include "game/ui/ExpShow.h"

#include "engine/core/errors.h"
#include "engine/tween/tween.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"

namespace pe {

void ExpShow::Init(int expVal) {
    exp = expVal;
    JudgeValueImg();
    expTex->text = "+" + std::to_string(expVal);
    Ref<Object> self = gameObject();
    DOLocalMoveY(gameObject(), moveDis, moveDur).OnComplete([self] {
        if (Object* label = self.TryGet())
            if (PlayerController* pc = PlayerController::instance.TryGet()) pc->ReleaseExpUI(label);
        // Outside the checks above, so the level-up check runs even when the label or the player
        // is gone.
        UIManager::_instance->LevelUpCheck();
    });
}

void ExpShow::JudgeValueImg() {
    const int e = exp;
    if (e <= 9) {
        // Every branch sets all three digits on or off, because a reused label may last have shown
        // a longer number.
        firstValue->gameObject()->SetActive(true);
        nextValue->gameObject()->SetActive(false);
        endValue->gameObject()->SetActive(false);
        addImg->sprite = At(lowSprArr, 0);
        SetValueImg(firstValue.Get(), e, lowSprArr);
    } else if (e <= 99) {
        firstValue->gameObject()->SetActive(true);
        nextValue->gameObject()->SetActive(true);
        endValue->gameObject()->SetActive(false);
        const auto& set = e >= 50 ? highSprArr : lowSprArr;
        addImg->sprite = At(set, 0);
        // 47 uses the low set: 47 / 10 = 4 and 47 % 10 = 7 show entries 5 and 8.
        SetValueImg(firstValue.Get(), e / 10, set);
        SetValueImg(nextValue.Get(), e % 10, set);
    } else {
        firstValue->gameObject()->SetActive(true);
        nextValue->gameObject()->SetActive(true);
        endValue->gameObject()->SetActive(true);
        addImg->sprite = At(highSprArr, 0);
        // Three digits cover amounts up to 999: 305 gives 3, then 5 / 10 = 0, then 5.
        SetValueImg(firstValue.Get(), e / 100, highSprArr);
        SetValueImg(nextValue.Get(), (e % 100) / 10, highSprArr);
        SetValueImg(endValue.Get(), e % 10, highSprArr);
    }
}

void ExpShow::SetValueImg(Image* img, int index, const std::vector<SpritePtr>& valueArr) {
    img->sprite = At(valueArr, index + 1);
}

}  // namespace pe
