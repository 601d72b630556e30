#include "acquisition/serial_reader.h"

#include <algorithm>
#include <memory>

#include "acquisition/line_assembler.h"

namespace brenvix {
namespace {

// Appends the lines of each read to one queue, building each line once, in place. The consumer
// takes a queue whole and leaves an empty one without storage; left to itself the queue would then
// regrow by doubling, moving every line at each step. So an empty queue is given room at once for
// twice as many lines as were taken from it last time (batches vary), up to a bound.
class QueueFeeder {
 public:
  // Called with the queue's lock held.
  void append(std::vector<std::string>& queue, const LineBatch& lines) {
    std::size_t room = 0;
    if (queue.empty()) {
      // Everything appended since the queue was last found empty has been taken.
      room = std::min(2 * since_empty_, kMaxRoomLines);
      since_empty_ = 0;
    }
    const std::size_t needed = queue.size() + lines.size();
    if (needed > queue.capacity()) queue.reserve(std::max({needed, 2 * queue.capacity(), room}));
    for (std::size_t i = 0; i < lines.size(); ++i) queue.emplace_back(lines.line(i));
    since_empty_ += lines.size();
  }

 private:
  static constexpr std::size_t kMaxRoomLines = std::size_t{1} << 16;  // 2 MiB of string objects
  std::size_t since_empty_ = 0;
};

struct Feeders {
  QueueFeeder text;
  QueueFeeder plot;
};

void deliver(LineBatch& lines, const ReaderTargets& targets, Feeders& feeders) {
  if (lines.empty()) return;
  {
    std::lock_guard lock(targets.text_buffer_lock);
    feeders.text.append(targets.text_buffer, lines);
  }
  {
    std::lock_guard lock(targets.plot_data_buffer_lock);
    feeders.plot.append(targets.plot_data_buffer, lines);
  }
  lines.clear();
}

}  // namespace

void run_reader(const std::atomic<bool>& stop_event, const PortSlot& serial_port,
                ReaderTargets targets) noexcept {
  try {
    LineAssembler assembler;
    LineBatch lines;
    Feeders feeders;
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
      deliver(lines, targets, feeders);
    }
    assembler.flush(lines);
    deliver(lines, targets, feeders);
  } catch (...) {
    // A failure inside the reader ends it; the window is not told.
  }
}

}  // namespace brenvix
