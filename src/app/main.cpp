#include "engine/core/engine.h"

int main() {
    pe::Engine engine;
    engine.RunFrames(10);
    return 0;
}
