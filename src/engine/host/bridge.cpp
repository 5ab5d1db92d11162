/*
 * Hands host reports from one thread to another under a single mutex; TakeAll moves the whole
 * queue out, so its caller handles the reports without holding the lock.
 */
#include "engine/host/bridge.h"

namespace pe {

void HostReportQueue::Push(HostReport report) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(report));
}

std::vector<HostReport> HostReportQueue::TakeAll() {
    std::lock_guard lock(mutex_);
    std::vector<HostReport> out(std::make_move_iterator(queue_.begin()),
                                std::make_move_iterator(queue_.end()));
    queue_.clear();
    return out;
}

bool HostReportQueue::Empty() const {
    std::lock_guard lock(mutex_);
    return queue_.empty();
}

}  // namespace pe
