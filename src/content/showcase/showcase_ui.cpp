#include "content/showcase/showcase_ui.h"

namespace pe::content {

void BuildShowcaseInterface() {}

}  // namespace pe::content
