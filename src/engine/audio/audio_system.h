// Sound sources and the mixer behind them.
#pragma once

namespace pe {

class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();
    void Update();
};

}  // namespace pe
