// A serial device to try the program with by hand or from a script. It makes a pseudo-terminal,
// prints the path of its port as the first line of standard output, then follows the commands
// it reads from standard input, one a line, and exits at the end of its input:
//   send TEXT        writes TEXT, with \n \r \t \\ \0 and \xHH decoded
//   repeat N TEXT    writes TEXT (decoded the same way) N times
//   sleep MS         waits MS milliseconds
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

#include "tests/fake_device.h"

namespace {

std::string decoded(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      bytes += text[i];
      continue;
    }
    const char c = text[++i];
    if (c == 'n') {
      bytes += '\n';
    } else if (c == 'r') {
      bytes += '\r';
    } else if (c == 't') {
      bytes += '\t';
    } else if (c == '0') {
      bytes += '\0';
    } else if (c == 'x' && i + 2 < text.size()) {
      bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      bytes += c;
    }
  }
  return bytes;
}

}  // namespace

int main() {
  brenvix::test::FakeDevice device;
  std::cout << device.path() << std::endl;
  for (std::string line; std::getline(std::cin, line);) {
    const std::size_t space = line.find(' ');
    const std::string command = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (command == "send") {
      device.write(decoded(rest));
    } else if (command == "repeat") {
      const std::size_t gap = rest.find(' ');
      const std::string text = decoded(rest.substr(gap + 1));
      for (long n = std::stol(rest.substr(0, gap)); n > 0; --n) device.write(text);
    } else if (command == "sleep") {
      brenvix::test::FakeDevice::pause(std::chrono::milliseconds(std::stol(rest)));
    } else if (!command.empty()) {
      std::cerr << "unknown command: " << command << "\n";
    }
  }
  return 0;
}
