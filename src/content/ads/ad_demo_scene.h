// The advert demonstration scene "AdDemo": one button per advert call of the
// bridge, the readout of what the host answered, and a native advert panel.
#pragma once

namespace pe {
class Engine;
}

namespace pe::content {

/// Registers the builder of the scene "AdDemo".
void RegisterAdDemoScene(pe::Engine& engine);

}  // namespace pe::content
