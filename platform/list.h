// Ordered list of shared references whose walks survive removing the visited entry.
// Entries live in a linked list: adding anywhere never moves the entry a walk stands on, and a
// removed entry is only unlinked once no walk is running (its reference is released at once).
#pragma once
#include <functional>
#include <list>
#include <memory>
#include <vector>

namespace platform {

template <class T>
class List {
 public:
  using Item = std::shared_ptr<T>;

  void addLast(const Item& obj) {
    entries_.push_back(Entry{obj, true});
    ++live_;
  }
  void addFirst(const Item& obj) {
    entries_.push_front(Entry{obj, true});
    ++live_;
  }
  // Unlinks the first live entry that is obj (identity) and releases the list's reference.
  void remove(const Item& obj) {
    WalkGuard guard(*this);
    for (auto& e : entries_) {
      if (e.live && e.obj == obj) {
        kill(e);
        break;
      }
    }
  }
  void clear() {
    WalkGuard guard(*this);
    for (auto& e : entries_)
      if (e.live) kill(e);
  }
  int count() const { return live_; }
  bool empty() const { return live_ == 0; }
  bool contains(const Item& obj) const {
    for (auto& e : entries_)
      if (e.live && e.obj == obj) return true;
    return false;
  }
  Item first() const {
    for (auto& e : entries_)
      if (e.live) return e.obj;
    return nullptr;
  }
  Item last() const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
      if (it->live) return it->obj;
    return nullptr;
  }
  // Visits every entry present when reached, oldest first, each once. The visitor may remove
  // entries (the visited one included) or add new ones (entries added at the end are visited too,
  // as they are reached).
  void forEach(const std::function<void(const Item&)>& fn) {
    WalkGuard guard(*this);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (!it->live) continue;
      Item keep = it->obj;
      fn(keep);
    }
  }
  // Newest first.
  void forEachBackward(const std::function<void(const Item&)>& fn) {
    WalkGuard guard(*this);
    for (auto it = entries_.end(); it != entries_.begin();) {
      --it;
      if (!it->live) continue;
      Item keep = it->obj;
      fn(keep);
    }
  }
  std::vector<Item> items() const {
    std::vector<Item> out;
    out.reserve(static_cast<size_t>(live_));
    for (auto& e : entries_)
      if (e.live) out.push_back(e.obj);
    return out;
  }

 private:
  struct Entry {
    Item obj;
    bool live;
  };
  // Keeps dead entries linked while a walk runs (also when the visitor throws).
  struct WalkGuard {
    List& l;
    explicit WalkGuard(List& list) : l(list) { ++l.walking_; }
    ~WalkGuard() {
      --l.walking_;
      l.compact();
    }
  };
  void kill(Entry& e) {
    e.live = false;
    --live_;
    Item drop = std::move(e.obj);  // released last: its destructor may touch this list
    e.obj.reset();
  }
  void compact() {
    if (walking_ > 0) return;
    entries_.remove_if([](const Entry& e) { return !e.live; });
  }
  std::list<Entry> entries_;
  int live_ = 0;
  int walking_ = 0;
};

template <class T> using ListRef = std::shared_ptr<List<T>>;
template <class T> ListRef<T> CreateList() { return std::make_shared<List<T>>(); }

}  // namespace platform
