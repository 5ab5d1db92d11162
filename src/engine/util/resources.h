// Resources: text by name, every file of a folder, an overlay folder.
#pragma once

namespace pe {

class Resources {
public:
    Resources();
    ~Resources();
};

}  // namespace pe
