// A small multicast event. Handlers run in the order they subscribed. A handler may unsubscribe
// itself or any other handler while the event is being raised (an owner releasing the object that
// raised the event from inside its handler); unsubscribed handlers are not called afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tqm {

class Subscription;

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() {
    for (auto& slot : *slots_) slot->alive = false;
  }

  // Returns an id for Unsubscribe. Prefer Subscribe(), which returns an owning Subscription.
  std::uint64_t Add(Handler handler) {
    auto slot = std::make_shared<Slot>();
    slot->id = ++lastId_;
    slot->handler = std::move(handler);
    slots_->push_back(slot);
    return slot->id;
  }

  void Remove(std::uint64_t id) {
    auto& list = *slots_;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->alive = false;
        list.erase(it);
        return;
      }
    }
  }

  // Subscription that unsubscribes when destroyed (safe even if the event is gone first).
  [[nodiscard]] Subscription Subscribe(Handler handler);

  void Raise(Args... args) {
    // Copy so handlers can (un)subscribe while we iterate; keep the list alive in case the
    // event's owner is destroyed by a handler.
    auto keepList = slots_;
    const std::vector<std::shared_ptr<Slot>> snapshot = *keepList;
    for (const auto& slot : snapshot) {
      if (slot->alive) slot->handler(args...);
    }
  }

  bool HasHandlers() const { return !slots_->empty(); }

 private:
  struct Slot {
    std::uint64_t id = 0;
    bool alive = true;
    Handler handler;
  };
  std::shared_ptr<std::vector<std::shared_ptr<Slot>>> slots_ =
      std::make_shared<std::vector<std::shared_ptr<Slot>>>();
  std::uint64_t lastId_ = 0;

  friend class Subscription;
};

// Owning handle of one handler; move-only.
class Subscription {
 public:
  Subscription() = default;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& other) noexcept : remove_(std::move(other.remove_)) {
    other.remove_ = nullptr;
  }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      remove_ = std::move(other.remove_);
      other.remove_ = nullptr;
    }
    return *this;
  }
  ~Subscription() { Reset(); }

  void Reset() {
    if (remove_) {
      auto remove = std::move(remove_);
      remove_ = nullptr;
      remove();
    }
  }

 private:
  template <typename... Args>
  friend class Event;
  explicit Subscription(std::function<void()> remove) : remove_(std::move(remove)) {}
  std::function<void()> remove_;
};

template <typename... Args>
Subscription Event<Args...>::Subscribe(Handler handler) {
  const std::uint64_t id = Add(std::move(handler));
  std::weak_ptr<std::vector<std::shared_ptr<Slot>>> weakList = slots_;
  return Subscription([weakList, id] {
    auto list = weakList.lock();
    if (!list) return;
    for (auto it = list->begin(); it != list->end(); ++it) {
      if ((*it)->id == id) {
        (*it)->alive = false;
        list->erase(it);
        return;
      }
    }
  });
}

}  // namespace tqm
