// ExpShow: the gain label that shows up where prey was eaten: "+" and the
// amount in digit pictures (a low set below 50, a high set from 50), rising
// to a height; at the end of its rise it goes back to its pool and runs the
// interface's level-up check.
#pragma once
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"

namespace pe {

class ExpShow : public Behaviour<ExpShow> {
    PE_COMPONENT(ExpShow)
  public:
    /// Text of the gain: "+" followed by the amount.
    Ref<Text> expTex;
    /// Picture of the plus sign.
    Ref<Image> addImg;
    /// Picture of the first digit.
    Ref<Image> firstValue;
    /// Picture of the second digit.
    Ref<Image> nextValue;
    /// Picture of the third digit.
    Ref<Image> endValue;
    /// Entry 0 is the plus sign, entry d + 1 is digit d (11 entries).
    std::vector<SpritePtr> lowSprArr;
    /// The same pictures for large gains (50 and up).
    std::vector<SpritePtr> highSprArr;
    /// Local height the label rises to (an absolute target in its parent's space).
    float moveDis = 2;
    /// Seconds of the rise.
    float moveDur = 1.2f;
    /// The amount shown.
    int exp = 0;

    /// Shows `expVal` and starts the rise.
    void Init(int expVal);
    /// Sets the digit pictures from `exp`.
    void JudgeValueImg();
    /// `img` shows entry index + 1 of `valueArr` (the picture of digit `index`).
    void SetValueImg(Image* img, int index, const std::vector<SpritePtr>& valueArr);
};

}  // namespace pe
