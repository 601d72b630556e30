#pragma once
// A BlockRing of text lines whose bytes live in large shared chunks instead of one heap string
// per line: ten million lines are a few thousand allocations, which free quickly on any thread
// and leave the allocator nothing to walk.
//
// A line is copied into the newest chunk (`ChunkBytes` long) when it fits in what is left there,
// else into a new chunk; a line longer than a chunk gets a chunk of its own. A chunk is written
// only past the bytes it already holds and never moves, so a slot (a std::string_view) stays
// valid while its block lives. Each block keeps the chunks its lines lie in; a chunk can hold the
// end of one block's lines and the start of the next block's, and goes when the last block (or
// snapshot of one) holding it goes. The thread-safety contract is BlockRing's (block_ring.h):
// the bytes of a line are written with its slot, before any snapshot can see them, and never
// again.
//
// The chunks and the slots come from the system, not the heap (map_bytes): freeing ten million
// lines on another thread is then a few thousand unmappings that never hold the heap's lock.
//
// Memory per line: its bytes, a 16-byte slot, and on average well under one line's bytes left
// unused at the end of each chunk; per block of 4096 lines, a few chunk pointers.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "containers/block_ring.h"
#include "containers/mapped_bytes.h"

namespace brenvix {

inline constexpr std::size_t kTextChunkBytes = std::size_t{64} * 1024;

// One block of lines: the slots snapshots read, and the chunks the bytes lie in. Written on the
// ring owner's thread only (see BlockRing).
template <std::size_t BlockSize, std::size_t ChunkBytes>
class TextBlock {
 public:
  using input_type = std::string_view;

  // Goes on filling the chunk `previous` wrote last, which it then no longer writes.
  explicit TextBlock(TextBlock* previous) : slots_(map_bytes(BlockSize * sizeof(std::string_view))) {
    cells = reinterpret_cast<std::string_view*>(slots_.get());
    if (!previous) return;
    tail_ = std::move(previous->tail_);
    tail_used_ = previous->tail_used_;
  }

  // Copies `line` into a chunk and points `slot` at the copy.
  void put(std::size_t slot, std::string_view line) {
    if (line.empty()) {
      std::construct_at(cells + slot);
      return;
    }
    char* at = line.size() > ChunkBytes ? chunk_of_its_own(line.size()) : room_for(line.size());
    std::memcpy(at, line.data(), line.size());
    std::construct_at(cells + slot, at, line.size());
  }

  // BlockSize slots; the first ones `put` has written are what snapshots read.
  std::string_view* cells = nullptr;

 private:
  using Chunk = std::shared_ptr<char[]>;

  char* room_for(std::size_t length) {
    if (!tail_ || ChunkBytes - tail_used_ < length) {
      tail_ = map_bytes(ChunkBytes);
      tail_used_ = 0;
    }
    if (chunks_.empty() || chunks_.back() != tail_) chunks_.push_back(tail_);
    char* at = tail_.get() + tail_used_;
    tail_used_ += length;
    return at;
  }

  char* chunk_of_its_own(std::size_t length) {
    chunks_.push_back(map_bytes(length));
    return chunks_.back().get();
  }

  Chunk slots_;                // the memory `cells` lies in
  std::vector<Chunk> chunks_;  // every chunk a line of this block lies in
  Chunk tail_;                 // where the next line that fits goes
  std::size_t tail_used_ = 0;  // bytes of tail_ written
};

// The ring of lines; element access gives std::string_view, push_back copies the bytes.
template <std::size_t BlockSize = 4096, std::size_t ChunkBytes = kTextChunkBytes>
using TextRing = BlockRing<std::string_view, BlockSize, TextBlock<BlockSize, ChunkBytes>>;

template <std::size_t BlockSize = 4096, std::size_t ChunkBytes = kTextChunkBytes>
using TextRingSnapshot = typename TextRing<BlockSize, ChunkBytes>::Snapshot;

}  // namespace brenvix
