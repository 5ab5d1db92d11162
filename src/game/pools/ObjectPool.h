// ObjectPool: a pool that keeps every item it ever made and hands idle ones out
// again. Items come from a factory; the pool only records which are in use and
// never destroys one. Items are compared by identity (Hash and Eq).
//
// GetItem searches circularly, starting just after the container handed out
// last, and makes a new item only when every one is in use.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "game/pools/ObjectPoolContainer.h"

namespace pe {

template <class T, class Hash = std::hash<T>, class Eq = std::equal_to<T>>
class ObjectPool {
  public:
    using Container = ObjectPoolContainer<T>;

    /// Stores the factory and makes `initialSize` items at once.
    ObjectPool(std::function<T()> factory, int initialSize) : factoryFunc(std::move(factory)) {
        if (initialSize > 0) {
            list.reserve(static_cast<size_t>(initialSize));
            lookup.reserve(static_cast<size_t>(initialSize));
        }
        Warm(initialSize);
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    /// Makes `capacity` more idle items.
    void Warm(int capacity) {
        for (int i = 0; i < capacity; ++i) CreateContainer();
    }

    /// Makes one idle item at the end of the list.
    Container& CreateContainer() {
        auto c = std::make_unique<Container>();
        c->Item = factoryFunc();
        list.push_back(std::move(c));
        return *list.back();
    }

    /// Hands out an idle item, making a new one when all are in use.
    T GetItem() {
        Container* container = nullptr;
        const int length = static_cast<int>(list.size());
        for (int i = 0; i < length; ++i) {
            ++lastIndex;
            if (lastIndex > length - 1) lastIndex = 0;
            if (list[static_cast<size_t>(lastIndex)]->Used()) continue;
            container = list[static_cast<size_t>(lastIndex)].get();
            break;
        }
        if (!container) container = &CreateContainer();
        // Two containers holding the same item would break the identity rule.
        if (lookup.count(container->Item))
            throw std::invalid_argument("the pool's factory made the same item twice");
        container->Consume();
        lookup.emplace(container->Item, container);
        return container->Item;
    }

    /// Takes back an item handed out by this pool; anything else is ignored.
    void ReleaseItem(const T& item) {
        auto it = lookup.find(item);
        if (it == lookup.end()) return;
        it->second->Release();
        lookup.erase(it);
    }
    /// The same for an untyped item; raises std::bad_any_cast unless it holds a T.
    void ReleaseItem(const std::any& item) { ReleaseItem(std::any_cast<const T&>(item)); }

    /// All items, in use or idle.
    int Count() const { return static_cast<int>(list.size()); }
    /// Items handed out.
    int CountUsedItems() const { return static_cast<int>(lookup.size()); }
    /// Position in the list of the container the last search handed out.
    int LastIndex() const { return lastIndex; }
    /// Item at a position of the list (creation order).
    const T& ItemAt(int index) const { return list.at(static_cast<size_t>(index))->Item; }

  private:
    std::vector<std::unique_ptr<Container>> list;
    std::unordered_map<T, Container*, Hash, Eq> lookup;
    std::function<T()> factoryFunc;
    int lastIndex = 0;
};

}  // namespace pe
