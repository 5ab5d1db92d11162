// The device clock (day of the month can be set).
#pragma once

namespace pe {

class DeviceClock {
public:
    DeviceClock();
};

}  // namespace pe
