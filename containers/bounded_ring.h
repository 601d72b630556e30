#pragma once
// A queue that keeps at most `bound` elements, the oldest dropped first: the store behind the
// history of shown lines, the plot rows, the trigger's buffers and the text view's lines.
//
// Appending and dropping the oldest element cost O(1) whatever the bound; indexing and iteration
// go oldest first. Memory grows with what is held, never with the bound, so a bound of ten million
// costs nothing until ten million elements arrive. Not synchronised: each owner guards its ring.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace brenvix {

template <class T>
class BoundedRing {
  template <class Ring, class Value>
  class Iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = Value*;
    using reference = Value&;

    Iterator() = default;
    Iterator(Ring* ring, std::size_t index) : ring_(ring), index_(index) {}

    reference operator*() const { return (*ring_)[index_]; }
    pointer operator->() const { return &(*ring_)[index_]; }
    reference operator[](difference_type n) const { return (*ring_)[index_ + n]; }
    Iterator& operator++() { return ++index_, *this; }
    Iterator operator++(int) { return {ring_, index_++}; }
    Iterator& operator--() { return --index_, *this; }
    Iterator operator--(int) { return {ring_, index_--}; }
    Iterator& operator+=(difference_type n) { return index_ += n, *this; }
    Iterator& operator-=(difference_type n) { return index_ -= n, *this; }
    friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
    friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
    friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const Iterator& a, const Iterator& b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }
    friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.index_ <=> b.index_; }

   private:
    Ring* ring_ = nullptr;
    std::size_t index_ = 0;
  };

 public:
  using value_type = T;
  using size_type = std::size_t;
  using iterator = Iterator<BoundedRing, T>;
  using const_iterator = Iterator<const BoundedRing, const T>;

  explicit BoundedRing(size_type bound = 0) : bound_(bound) {}

  // The newest `bound` elements of [first, last), oldest first.
  template <class InputIt>
  BoundedRing(InputIt first, InputIt last, size_type bound) : bound_(bound) {
    for (; first != last; ++first) push_back(*first);
  }

  // The newest `bound` elements of `elements`, oldest first, in the vector's own storage.
  BoundedRing(std::vector<T>&& elements, size_type bound) : bound_(bound), slots_(std::move(elements)) {
    if (slots_.size() > bound_)
      slots_.erase(slots_.begin(), slots_.end() - static_cast<std::ptrdiff_t>(bound_));
    size_ = slots_.size();
  }

  size_type bound() const { return bound_; }
  size_type size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Appends `value` as the newest element; when the ring is full, the oldest element goes first.
  // A bound of 0 keeps nothing.
  void push_back(T value) {
    if (bound_ == 0) return;
    if (size_ == bound_) {
      // Full, so the slots are exactly `bound_`: the newest takes the oldest's place.
      slots_[head_] = std::move(value);
      head_ = wrap(head_ + 1);
      return;
    }
    if (size_ == slots_.size())
      static_cast<void>(reallocate(std::min(bound_, std::max<size_type>(16, 2 * slots_.size()))));
    slots_[wrap(head_ + size_)] = std::move(value);
    ++size_;
  }

  // Drops the oldest element; the ring must not be empty.
  void pop_front() {
    slots_[head_] = T{};  // releases what the element holds now, not when the slot is reused
    head_ = wrap(head_ + 1);
    --size_;
  }

  // Changes the bound; a lower bound drops the oldest elements that no longer fit.
  void set_bound(size_type bound) { static_cast<void>(set_bound_taking_dropped(bound)); }

  // The same, handing back the storage the ring leaves: the dropped elements (in no given order)
  // among moved-from ones, for the caller to free where it likes. Empty when the ring kept its
  // storage, which it does whenever nothing is dropped and the bound still covers every slot.
  [[nodiscard]] std::vector<T> set_bound_taking_dropped(size_type bound) {
    bound_ = bound;
    if (size_ > bound_) {
      head_ = wrap(head_ + (size_ - bound_));
      size_ = bound_;
    }
    if (slots_.size() <= bound_) return {};
    return reallocate(std::max(size_, std::min(bound_, slots_.size())));
  }

  void clear() {
    slots_.clear();
    slots_.shrink_to_fit();
    head_ = 0;
    size_ = 0;
  }

  // Index 0 is the oldest element.
  T& operator[](size_type i) { return slots_[wrap(head_ + i)]; }
  const T& operator[](size_type i) const { return slots_[wrap(head_ + i)]; }
  T& front() { return (*this)[0]; }
  const T& front() const { return (*this)[0]; }
  T& back() { return (*this)[size_ - 1]; }
  const T& back() const { return (*this)[size_ - 1]; }

  iterator begin() { return {this, 0}; }
  iterator end() { return {this, size_}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

 private:
  // `i` is below twice the slot count everywhere it is called.
  size_type wrap(size_type i) const { return i >= slots_.size() ? i - slots_.size() : i; }

  // Moves the elements, oldest first, into `capacity` new slots (at least size_); returns the old
  // slots, where only elements outside the ring are left.
  std::vector<T> reallocate(size_type capacity) {
    std::vector<T> moved(capacity);
    for (size_type i = 0; i < size_; ++i) moved[i] = std::move((*this)[i]);
    head_ = 0;
    return std::exchange(slots_, std::move(moved));
  }

  size_type bound_;
  std::vector<T> slots_;  // never more slots than the bound; all in use once the ring is full
  size_type head_ = 0;    // slot of the oldest element
  size_type size_ = 0;
};

// The bound that a count setting gives a ring: the setting itself, and none kept for one below 0
// (only a hand-edited settings file holds such a count; it is kept as stored all the same).
inline std::size_t ring_bound(long long setting) {
  return setting < 0 ? 0 : static_cast<std::size_t>(setting);
}

}  // namespace brenvix
