// The showcase scene's interface (canvas, fills, button, texts).
#pragma once

namespace pe::content {

/// Builds the showcase interface into the scene being built.
void BuildShowcaseInterface();

}  // namespace pe::content
