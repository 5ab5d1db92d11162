// Chinese_show: shows its object in one display language only.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class Chinese_show : public Behaviour<Chinese_show> {
    PE_COMPONENT(Chinese_show)
  public:
    enum class showType { chinese_show = 0, english_show = 1 };
    /// In which language the object shows (scene).
    showType chinaShow = showType::chinese_show;

    void Start() override;
    void OnEnable() override;

  private:
    void Apply();
};

}  // namespace pe
