// The reader's line assembly on arbitrary bytes cut into arbitrary chunks with pauses between
// them: every line ends at its only line feed, a pause ends a piece, and no byte goes missing
// except the invalid UTF-8 that decoding drops.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "acquisition/line_assembler.h"
#include "fuzz/fuzz_check.h"
#include "text/utf8_decode.h"

namespace {

using namespace brenvix;

// The plain model of the assembly: the stream is cut after every line feed and at every pause
// that finds bytes gathered; each piece is decoded on its own.
class Model {
 public:
  void feed(const std::string& chunk) {
    for (const char c : chunk) {
      pending_.push_back(c);
      if (c == '\n') end_piece();
    }
  }
  void pause() {
    if (!pending_.empty()) end_piece();
  }
  const std::vector<std::string>& lines() const { return lines_; }
  bool has_pending() const { return !pending_.empty(); }

 private:
  void end_piece() {
    std::string text = decode_utf8_dropping_invalid(pending_);
    if (!text.empty()) lines_.push_back(std::move(text));
    pending_.clear();
  }

  std::string pending_;
  std::vector<std::string> lines_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  LineAssembler assembler;
  Model model;
  LineBatch batch;
  std::vector<std::string> lines;
  // As the reader does: the lines of each call are taken out of the batch, which is reused.
  const auto take = [&] {
    for (std::size_t i = 0; i < batch.size(); ++i) lines.emplace_back(batch.line(i));
    batch.clear();
  };
  std::string fed;
  std::size_t pauses = 0;
  while (input.remaining_bytes() > 0) {
    if (input.ConsumeIntegralInRange<int>(0, 7) == 0) {
      assembler.flush(batch);
      take();
      model.pause();
      ++pauses;
    } else {
      // Now and then a long chunk, so that lines longer than one read occur too.
      const std::size_t longest = input.ConsumeBool() ? 4 : 4096;
      const std::string chunk = input.ConsumeRandomLengthString(longest);
      assembler.feed(chunk, batch);
      take();
      model.feed(chunk);
      fed += chunk;
    }
    FUZZ_CHECK(assembler.has_pending() == model.has_pending());
  }
  assembler.flush(batch);
  take();
  model.pause();
  ++pauses;

  FUZZ_CHECK(lines == model.lines());
  std::size_t pieces = 0;
  std::string joined;
  for (const std::string& line : lines) {
    FUZZ_CHECK(!line.empty());
    const std::size_t feed = line.find('\n');
    FUZZ_CHECK(feed == std::string::npos || feed == line.size() - 1);  // a line feed ends a line
    pieces += feed == std::string::npos;
    joined += line;
  }
  FUZZ_CHECK(pieces <= pauses);
  // Nothing is lost where there is nothing to drop.
  if (!find_utf8_error(fed)) FUZZ_CHECK(joined == fed || pauses > 1);
  bool ascii = true;
  for (const char c : fed) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) FUZZ_CHECK(joined == fed);
  return 0;
}
