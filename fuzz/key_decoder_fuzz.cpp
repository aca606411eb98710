// Fuzzes the key decoder with arbitrary byte streams in arbitrary splits.
#include <cstdlib>
#include <string_view>

#include "terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  velmor::KeyDecoder decoder(data[0] & 1 ? "xterm-256color" : "vt100");
  std::size_t i = 1;
  while (i < size) {
    // The next byte says how many bytes the terminal delivers in one read.
    const std::size_t chunk = 1 + data[i] % 16;
    ++i;
    const std::size_t n = std::min(chunk, size - i);
    decoder.feed(std::string_view(reinterpret_cast<const char*>(data + i), n));
    i += n;
    while (auto key = decoder.next()) {
      if (*key == 0) std::abort();  // no keystroke decodes to code 0
    }
    if (decoder.incomplete() && (chunk & 8)) decoder.force();
  }
  decoder.force();
  while (decoder.next()) {
  }
  if (decoder.incomplete()) std::abort();  // force takes whatever is held
  return 0;
}
