// Fuzzes the key decoder with arbitrary byte streams in arbitrary reads and pauses.
#include <cstdlib>
#include <string_view>
#include <utility>

#include "keys/key_decoder.h"

namespace {

void drain(velmor::KeyDecoder& decoder) {
  while (auto input = decoder.next()) {
    if (input->is_key(0)) std::abort();  // no keystroke decodes to code 0
    if (input->text.size() > velmor::KeyDecoder::MaxPasteBytes) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte says whether keys are taken as they come or left queued, which reaches
  // the type-ahead bound, and whether the locale is UTF-8 or one byte a character.
  const bool taken = (data[0] & 1) != 0;
  velmor::KeyDecoder::Setup setup;
  setup.utf8 = (data[0] & 2) == 0;
  velmor::KeyDecoder decoder(std::move(setup));
  std::size_t i = 1;
  while (i < size) {
    // The next byte says how many bytes (1 to 16) the terminal delivers in one read, and
    // whether a pause (the hold running out) follows it.
    const std::size_t chunk = 1 + data[i] % 16;
    const bool pause = (data[i] & 16) != 0;
    ++i;
    const std::size_t n = std::min(chunk, size - i);
    decoder.feed(std::string_view(reinterpret_cast<const char*>(data + i), n));
    i += n;
    if (taken) drain(decoder);
    if (decoder.incomplete() && pause) decoder.force();
  }
  decoder.force();
  // A key held after a stall may itself start a paste; a second pause stalls that one too.
  if (decoder.incomplete()) decoder.force();
  drain(decoder);
  if (decoder.incomplete()) std::abort();  // the pauses took whatever was held
  // Whatever came before, a key typed alone after a pause is read: the decoder is never deaf.
  decoder.force();
  decoder.feed("k");
  decoder.force();
  velmor::InputEvent last;
  while (auto input = decoder.next()) last = *input;
  if (!last.is_key('k')) std::abort();
  return 0;
}
