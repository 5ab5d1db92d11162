// Textures are shared by the 3D pass and the interface: see engine/ui/texture.h.
#pragma once
#include "engine/ui/texture.h"
