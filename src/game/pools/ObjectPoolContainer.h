// ObjectPoolContainer: one pooled item and whether it is handed out.
#pragma once

namespace pe {

template <class T>
class ObjectPoolContainer {
  public:
    /// The pooled item.
    T Item{};

    /// True while the item is handed out.
    bool Used() const { return used_; }
    /// Marks the item handed out.
    void Consume() { used_ = true; }
    /// Marks the item idle.
    void Release() { used_ = false; }

  private:
    bool used_ = false;
};

}  // namespace pe
