#include "acquisition/serial_reader.h"

#include <memory>

#include "acquisition/line_assembler.h"

namespace brenvix {
namespace {

void deliver(LineBatch& lines, const ReaderTargets& targets) {
  if (lines.empty()) return;
  targets.text_buffer.append(lines);
  targets.plot_data_buffer.append(lines);
  lines.clear();
}

}  // namespace

void run_reader(const std::atomic<bool>& stop_event, const PortSlot& serial_port,
                ReaderTargets targets) noexcept {
  try {
    LineAssembler assembler;
    LineBatch lines;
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
