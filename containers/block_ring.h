#pragma once
// A queue that keeps at most `bound` elements, the oldest dropped first, stored in shared blocks
// of `BlockSize` slots, so that `snapshot()` can hand another thread a view of the elements held
// now at the cost of one pointer per block: the store behind the history of shown lines, which a
// column change parses on a worker thread while the window keeps appending.
//
// Thread-safety contract: the ring itself is not synchronised; its owner guards it (one thread,
// or one lock). A snapshot may be read, copied and dropped on any thread at any time, while the
// owner appends, evicts, rebounds or clears. That holds because a block's slots are written only
// while no snapshot can see them: the owner appends into the first unused slot of the newest
// block, which no snapshot taken earlier covers, and never writes a slot again. Dropping the
// oldest element only moves the start; a block goes when no element of the ring lies in it, and
// its memory when the last snapshot holding it goes too.
//
// What a slot holds is up to the block type (`Block`): RingBlock stores the elements themselves;
// another block type may store a view of what it keeps elsewhere (text_ring.h keeps the bytes of
// lines in chunks its blocks share). A block type has `cells`, an array of `BlockSize` values
// that snapshots read; `put(slot, input)`, which writes a slot once, on the owner's thread; and
// a constructor taking the block before it (null for the first), whose writing it continues.
// Whatever `put` writes besides the slot, readers never touch.
//
// Appending costs O(1) (a new block every `BlockSize` elements); indexing is O(1). Memory grows
// with what is held, in whole blocks, never with the bound. set_bound and clear hand back the
// blocks they drop, so that a caller can free millions of elements on another thread.
#include <cstddef>
#include <deque>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace brenvix {

// The slots of one block, each holding its element; written by the ring's owner only, each slot
// once (see above).
template <class T, std::size_t BlockSize>
struct RingBlock {
  using input_type = T;
  explicit RingBlock(RingBlock* /*previous*/) : cells(new T[BlockSize]) {}
  void put(std::size_t slot, T value) { cells[slot] = std::move(value); }
  std::unique_ptr<T[]> cells;
};

// Blocks shared with a ring; their elements go when the last holder drops them.
template <class Block>
using SharedBlocks = std::vector<std::shared_ptr<const Block>>;

// Blocks given up by a ring.
template <class Block>
using DroppedBlocks = SharedBlocks<Block>;

// Random access over the elements [first, first + size) of a run of blocks; a read-only view
// shared by the ring and its snapshots.
template <class T, std::size_t BlockSize, class Blocks>
class BlockView {
 public:
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    const_iterator() = default;
    const_iterator(const BlockView* view, std::size_t index) : view_(view), index_(index) {}

    reference operator*() const { return (*view_)[index_]; }
    pointer operator->() const { return &(*view_)[index_]; }
    reference operator[](difference_type n) const { return (*view_)[index_ + n]; }
    const_iterator& operator++() { return ++index_, *this; }
    const_iterator operator++(int) { return {view_, index_++}; }
    const_iterator& operator--() { return --index_, *this; }
    const_iterator operator--(int) { return {view_, index_--}; }
    const_iterator& operator+=(difference_type n) { return index_ += n, *this; }
    const_iterator& operator-=(difference_type n) { return index_ -= n, *this; }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index_ == b.index_; }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
      return a.index_ <=> b.index_;
    }

   private:
    const BlockView* view_ = nullptr;
    std::size_t index_ = 0;
  };

  using value_type = T;
  using size_type = std::size_t;

  size_type size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Index 0 is the oldest element.
  const T& operator[](size_type i) const {
    const size_type at = first_ + i;
    return blocks_[at / BlockSize]->cells[at % BlockSize];
  }
  const T& front() const { return (*this)[0]; }
  const T& back() const { return (*this)[size_ - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

 protected:
  BlockView() = default;
  BlockView(Blocks blocks, size_type first, size_type size)
      : blocks_(std::move(blocks)), first_(first), size_(size) {}

  Blocks blocks_;
  size_type first_ = 0;  // slot of the oldest element in the first block
  size_type size_ = 0;
};

// What a ring held when `snapshot()` was called; it never changes afterwards.
template <class T, std::size_t BlockSize = 4096, class Block = RingBlock<T, BlockSize>>
class BlockRingSnapshot : public BlockView<T, BlockSize, SharedBlocks<Block>> {
  using Base = BlockView<T, BlockSize, SharedBlocks<Block>>;

 public:
  BlockRingSnapshot() = default;
  BlockRingSnapshot(typename Base::size_type first, typename Base::size_type size, SharedBlocks<Block> blocks)
      : Base(std::move(blocks), first, size) {}
};

template <class T, std::size_t BlockSize = 4096, class Block = RingBlock<T, BlockSize>>
class BlockRing : public BlockView<T, BlockSize, std::deque<std::shared_ptr<Block>>> {
  using Base = BlockView<T, BlockSize, std::deque<std::shared_ptr<Block>>>;
  using Base::blocks_;
  using Base::first_;
  using Base::size_;

 public:
  using size_type = std::size_t;
  using Snapshot = BlockRingSnapshot<T, BlockSize, Block>;
  using Dropped = DroppedBlocks<Block>;
  static constexpr size_type kBlockSize = BlockSize;

  explicit BlockRing(size_type bound = 0) : bound_(bound) {}

  size_type bound() const { return bound_; }

  // Appends `value` as the newest element; when the ring is full, the oldest element goes first.
  // A bound of 0 keeps nothing.
  void push_back(typename Block::input_type value) {
    if (bound_ == 0) return;
    if (size_ == bound_) drop_oldest(1);
    const size_type at = first_ + size_;
    if (at == blocks_.size() * BlockSize)
      blocks_.push_back(std::make_shared<Block>(blocks_.empty() ? nullptr : blocks_.back().get()));
    blocks_.back()->put(at % BlockSize, std::move(value));
    ++size_;
  }

  // Changes the bound; a lower bound drops the oldest elements that no longer fit. Returns the
  // blocks no element lies in any more.
  [[nodiscard]] Dropped set_bound(size_type bound) {
    bound_ = bound;
    return size_ > bound_ ? drop_oldest(size_ - bound_) : Dropped{};
  }

  // Drops every element; returns the blocks that held them.
  [[nodiscard]] Dropped clear() { return drop_oldest(size_); }

  // The elements held now, for reading on any thread.
  Snapshot snapshot() const { return Snapshot(first_, size_, {blocks_.begin(), blocks_.end()}); }

 private:
  // Drops the `count` oldest elements and returns the blocks that emptied.
  Dropped drop_oldest(size_type count) {
    Dropped dropped;
    first_ += count;
    size_ -= count;
    const size_type emptied = size_ == 0 ? blocks_.size() : first_ / BlockSize;
    if (emptied > 1) dropped.reserve(emptied);
    for (size_type k = 0; k < emptied; ++k) {
      dropped.push_back(std::move(blocks_.front()));
      blocks_.pop_front();
    }
    first_ = size_ == 0 ? 0 : first_ - emptied * BlockSize;
    return dropped;
  }

  size_type bound_;
};

}  // namespace brenvix
