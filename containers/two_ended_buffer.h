#pragma once
// A contiguous run of trivially copyable values that grows at both ends: values are added at the
// back and in front of the oldest, and dropped from the front, each in O(1) amortised. Storage is
// taken without writing it, so that room reserved for millions of values costs memory only as
// values fill it.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>

namespace brenvix {

template <class T>
class TwoEndedBuffer {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  std::size_t size() const { return end_ - begin_; }
  bool empty() const { return end_ == begin_; }
  std::span<const T> view() const { return {store_.get() + begin_, size()}; }
  const T& front() const { return store_[begin_]; }
  const T& back() const { return store_[end_ - 1]; }
  const T& operator[](std::size_t i) const { return store_[begin_ + i]; }

  void push_back(T value) {
    if (end_ == capacity_) make_room_at_back();
    store_[end_++] = value;
  }
  void push_front(T value) {
    if (begin_ == 0) relocate(size() / 2 + 1024, end_ == capacity_ ? 1024 : capacity_ - end_);
    store_[--begin_] = value;
  }
  void pop_front() { ++begin_; }
  // Makes room for `count` values in front, so that as many push_front calls do not move the values,
  // and for a quarter as many at the back.
  void reserve_front(std::size_t count) {
    if (begin_ < count) relocate(count, std::max(capacity_ - end_, count / 4 + 1024));
  }
  void clear() {
    store_.reset();
    capacity_ = begin_ = end_ = 0;
  }

 private:
  // When the slots dropped from the front are at least half the values, the values move down into
  // them, in place: a window that keeps its length moves its values now and then, into memory
  // already in use, rather than growing into new storage.
  void make_room_at_back() {
    if (begin_ >= size() / 2 && begin_ >= 1024) {
      std::copy(store_.get() + begin_, store_.get() + end_, store_.get());
      end_ -= begin_;
      begin_ = 0;
    } else {
      relocate(begin_, size() / 2 + 1024);
    }
  }

  // Moves the values into new storage with `front` free slots before them and `back` after.
  void relocate(std::size_t front, std::size_t back) {
    const std::size_t count = size();
    auto store = std::make_unique_for_overwrite<T[]>(front + count + back);
    std::copy_n(store_.get() + begin_, count, store.get() + front);
    store_ = std::move(store);
    capacity_ = front + count + back;
    begin_ = front;
    end_ = front + count;
  }

  std::unique_ptr<T[]> store_;
  std::size_t capacity_ = 0;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

}  // namespace brenvix
