// Whole-file reading and atomic whole-file replacement for the settings file.
#pragma once
#include <optional>
#include <string>

namespace velmor {

// At most max_bytes of a regular file; nullopt for anything else (missing, a directory, a FIFO,
// a device, unreadable) and on any read error. Never blocks on a FIFO.
std::optional<std::string> read_regular_file(const std::string& path, std::size_t max_bytes);

// Writes a temporary file beside the target, syncs it and renames it over the target, so the
// old file stays whole on any failure. Keeps the old file's permission bits. Returns an empty
// string, or the reason ("Permission denied").
std::string replace_file(const std::string& path, const std::string& contents);

}  // namespace velmor
