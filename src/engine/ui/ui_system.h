// Screen-space canvases and pointer dispatch to interface elements.
#pragma once

namespace pe {

class Input;

class UISystem {
public:
    UISystem();
    ~UISystem();
    /// Sends this frame's pointer events to the topmost element under the pointer.
    void DispatchPointer(const Input& input);
};

}  // namespace pe
