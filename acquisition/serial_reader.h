#pragma once
// The body of the reader thread: reads the port and queues every received line.
#include <chrono>
#include <cstddef>

#include "acquisition/line_queue.h"
#include "acquisition/port_slot.h"
#include "acquisition/stop_event.h"

namespace brenvix {

// Size of one read and the silence after which the bytes gathered so far are queued as a piece.
inline constexpr std::size_t READ_CHUNK_BYTES = std::size_t{64} * 1024;
inline constexpr std::chrono::milliseconds READ_TIMEOUT{100};

// The two line queues the reader fills, each under its own mutex (see LineQueue).
struct ReaderTargets {
  LineQueue& text_buffer;
  LineQueue& plot_data_buffer;
  std::mutex& pair_lock;  // held around the appends to both queues (see append_to_both)
};

// Runs on the reader thread until `stop_event` is set, the slot holds no open port, or a read fails
// (port closed, device unplugged); it then returns silently, never throwing. With no part of a
// line gathered it sleeps until bytes come or the stop, a close or a change of the slot wakes it;
// with part of a line gathered it waits at most until READ_TIMEOUT has passed since the last byte. Lines
// (line feed included) and pieces cut by READ_TIMEOUT of silence are decoded as UTF-8 with undecodable bytes
// dropped; each non-empty one goes to the text queue and then to the plot queue. The lines of one
// read are appended in one append to each queue, text queue first, so the two queues' locks are
// never held together. A partial line still gathered when the reader ends is queued as a piece, not lost.
void run_reader(const StopEvent& stop_event, const PortSlot& serial_port, ReaderTargets targets) noexcept;

}  // namespace brenvix
