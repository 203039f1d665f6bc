// Ordered list of shared references whose walks survive removing the visited entry.
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

template <class T>
class List {
 public:
  using Item = std::shared_ptr<T>;

  void addLast(const Item& obj) { entries_.push_back(Entry{obj, true}); }
  void addFirst(const Item& obj) { entries_.insert(entries_.begin(), Entry{obj, true}); }
  // Unlinks the first live entry that is obj (identity).
  void remove(const Item& obj) {
    for (auto& e : entries_) {
      if (e.live && e.obj == obj) {
        e.live = false;
        e.obj.reset();
        break;
      }
    }
    compact();
  }
  void clear() {
    for (auto& e : entries_) { e.live = false; e.obj.reset(); }
    compact();
  }
  int count() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const Entry& e) { return e.live; }));
  }
  bool empty() const { return count() == 0; }
  bool contains(const Item& obj) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.live && e.obj == obj; });
  }
  Item first() const {
    for (auto& e : entries_) if (e.live) return e.obj;
    return nullptr;
  }
  Item last() const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) if (it->live) return it->obj;
    return nullptr;
  }
  // Visits every entry present when reached, oldest first. The visitor may remove entries or add
  // new ones (added entries are visited too, as they are reached).
  void forEach(const std::function<void(const Item&)>& fn) {
    ++walking_;
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (!entries_[i].live) continue;
      Item keep = entries_[i].obj;
      fn(keep);
    }
    --walking_;
    compact();
  }
  // Newest first.
  void forEachBackward(const std::function<void(const Item&)>& fn) {
    ++walking_;
    for (size_t i = entries_.size(); i-- > 0;) {
      if (i >= entries_.size() || !entries_[i].live) continue;
      Item keep = entries_[i].obj;
      fn(keep);
    }
    --walking_;
    compact();
  }
  std::vector<Item> items() const {
    std::vector<Item> out;
    for (auto& e : entries_) if (e.live) out.push_back(e.obj);
    return out;
  }

 private:
  struct Entry { Item obj; bool live; };
  void compact() {
    if (walking_ > 0) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return !e.live; }), entries_.end());
  }
  std::vector<Entry> entries_;
  int walking_ = 0;
};

template <class T> using ListRef = std::shared_ptr<List<T>>;
template <class T> ListRef<T> CreateList() { return std::make_shared<List<T>>(); }

}  // namespace platform
