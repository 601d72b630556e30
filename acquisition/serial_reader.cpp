#include "acquisition/serial_reader.h"

#include <iterator>
#include <memory>

#include "acquisition/line_assembler.h"

namespace brenvix {
namespace {

void deliver(std::vector<std::string>& lines, const ReaderTargets& targets) {
  if (lines.empty()) return;
  {
    std::lock_guard lock(targets.text_buffer_lock);
    targets.text_buffer.insert(targets.text_buffer.end(), lines.begin(), lines.end());
  }
  {
    std::lock_guard lock(targets.plot_data_buffer_lock);
    targets.plot_data_buffer.insert(targets.plot_data_buffer.end(), std::make_move_iterator(lines.begin()),
                                    std::make_move_iterator(lines.end()));
  }
  lines.clear();
}

}  // namespace

void run_reader(const std::atomic<bool>& stop_event, const PortSlot& serial_port,
                ReaderTargets targets) noexcept {
  try {
    LineAssembler assembler;
    std::vector<std::string> lines;
    const auto buffer = std::make_unique_for_overwrite<char[]>(READ_CHUNK_BYTES);
    while (!stop_event.load()) {
      const std::shared_ptr<SerialPort> port = serial_port.get();
      if (!port || !port->is_open()) break;
      std::size_t count = 0;
      try {
        count = port->read_some(buffer.get(), READ_CHUNK_BYTES, READ_TIMEOUT);
      } catch (const SerialError&) {
        break;  // port closed or device gone: what was gathered is still queued below
      }
      if (count == 0) {
        assembler.flush(lines);
      } else {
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
