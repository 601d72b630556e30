#pragma once
// The body of the reader thread: reads the port and queues every received line.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "acquisition/port_slot.h"

namespace brenvix {

// Size of one read and the silence after which the bytes gathered so far are queued as a piece.
inline constexpr std::size_t READ_CHUNK_BYTES = 64 * 1024;
inline constexpr std::chrono::milliseconds READ_TIMEOUT{100};

// The two line queues the reader fills; each is guarded by its own mutex and nothing else. The
// consumer empties a queue by swapping its whole content out while holding that queue's mutex.
struct ReaderTargets {
  std::vector<std::string>& text_buffer;
  std::mutex& text_buffer_lock;
  std::vector<std::string>& plot_data_buffer;
  std::mutex& plot_data_buffer_lock;
};

// Runs on the reader thread until `stop_event` is set, the slot holds no open port, or a read fails
// (port closed, device unplugged); it then returns silently, never throwing. Lines (line feed
// included) and pieces cut by READ_TIMEOUT of silence are decoded as UTF-8 with undecodable bytes
// dropped; each non-empty one goes to the text queue and then to the plot queue. The lines of one
// read are appended in one hold of each lock, text queue first, and the two locks are never held
// together. A partial line still gathered when the reader ends is queued as a piece, not lost.
void run_reader(const std::atomic<bool>& stop_event, const PortSlot& serial_port,
                ReaderTargets targets) noexcept;

}  // namespace brenvix
