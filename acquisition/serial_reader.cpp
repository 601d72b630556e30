#include "acquisition/serial_reader.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#include "acquisition/line_assembler.h"

namespace brenvix {
namespace {

void deliver(LineBatch& lines, const ReaderTargets& targets) {
  if (lines.empty()) return;
  append_to_both(targets.pair_lock, targets.text_buffer, targets.plot_data_buffer, lines);
  lines.clear();
}

}  // namespace

void run_reader(const StopEvent& stop_event, const PortSlot& serial_port, ReaderTargets targets) noexcept {
  using Clock = std::chrono::steady_clock;
  try {
    LineAssembler assembler;
    LineBatch lines;
    const auto buffer = std::make_unique_for_overwrite<char[]>(READ_CHUNK_BYTES);
    Clock::time_point last_bytes;
    while (!stop_event.is_set()) {
      const std::shared_ptr<SerialPort> port = serial_port.get();
      if (!port || !port->is_open()) break;
      // A line begun waits for its next byte at most READ_TIMEOUT; silence with nothing begun
      // needs no time-out, as only bytes or a wake-up can change anything.
      std::optional<std::chrono::milliseconds> timeout;
      if (assembler.has_pending()) {
        timeout =
            std::max(std::chrono::milliseconds(0),
                     std::chrono::ceil<std::chrono::milliseconds>(last_bytes + READ_TIMEOUT - Clock::now()));
      }
      std::size_t count = 0;
      try {
        count = port->read_some(buffer.get(), READ_CHUNK_BYTES, timeout, &stop_event);
      } catch (const SerialError&) {
        break;  // port closed or device gone: what was gathered is still queued below
      }
      if (count == 0) {
        assembler.flush(lines);  // the time-out, the stop or a change of port ends the line begun
      } else {
        last_bytes = Clock::now();
        assembler.feed({buffer.get(), count}, lines);
      }
      deliver(lines, targets);
    }
    assembler.flush(lines);
    deliver(lines, targets);
  } catch (...) {
    // A failure inside the reader ends it; the window is not told.
  }
}

}  // namespace brenvix
