// Fuzzes the key language on any text (read, written back, read again to the same keys) and key
// mode on what it reads: every run ends with a status and, unless nothing ran, X printed.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "batch/key_run.h"
#include "platform/key_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const velmor::ParsedKeys parsed = velmor::parse_keys(text);
  if (parsed.error) {
    if (!parsed.keys.empty() || parsed.error->word.empty()) std::abort();
  } else {
    std::vector<velmor::KeyCode> codes;
    for (const velmor::WrittenKey& k : parsed.keys) {
      if (k.line < 1 || k.column < 1) std::abort();
      codes.push_back(k.code);
    }
    const std::optional<std::string> written = velmor::write_keys(codes);
    if (!written) std::abort();  // every key read has a name
    std::vector<velmor::KeyCode> again;
    for (const velmor::WrittenKey& k : velmor::parse_keys(*written).keys) again.push_back(k.code);
    if (again != codes) std::abort();
  }
  // Runs stay short: a key string of a few hundred bytes already reaches every window.
  if (size > 512) return 0;
  const auto no_files = [](const std::string&, std::size_t) -> std::optional<std::string> {
    return std::nullopt;
  };
  for (velmor::KeyOutput output :
       {velmor::KeyOutput::X, velmor::KeyOutput::Stack, velmor::KeyOutput::All}) {
    const velmor::KeyRunResult r = velmor::run_keys({{"", text}}, output, no_files);
    if (r.status < 0 || r.status > 2) std::abort();
    if (r.status == 2 ? !r.out.empty() || r.err.empty() : r.out.empty() || r.out.back() != '\n')
      std::abort();
    if (r.status == 0 && !r.err.empty()) std::abort();
  }
  return 0;
}
