// Whole-file reading and atomic whole-file replacement for every file the program keeps.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace velmor {

// A regular file whole, or its first max_bytes + 1 bytes when it is larger than max_bytes, so
// that the caller knows it was not read whole; nullopt for anything else (missing, a directory,
// a FIFO, a device, unreadable) and on any read error. Never blocks on a FIFO. A name that
// exists but could not be read whole is remembered for the life of the process, so that
// replace_file keeps it (its contents were never all taken in); a later whole read forgets it.
std::optional<std::string> read_regular_file(const std::string& path, std::size_t max_bytes);

// Writes a temporary file beside the target (".NAME.XXXXXX", locked while it is written), syncs
// it and renames it over the target, so the old file stays whole on any failure. Keeps the old
// file's permission bits; a new file gets 0644 less the umask. A symbolic link is written through
// to its target and stays a link; a dangling link is replaced by the file itself. Refuses, without
// touching anything: a target that is not a regular file (a device, a FIFO, a directory), another
// user's link in a sticky folder that everyone may write (unless the folder's owner made it), a
// file the user may not write (root is held to the mode bits too), and a name that
// read_regular_file could not read. Returns an empty string, or the reason.
std::string replace_file(const std::string& path, const std::string& contents);

// Takes the lock that every run holds on a file while it reads it again and replaces it (flock
// on the file itself, taken again when a rename put another file under the name meanwhile; a
// missing file is made empty to hold it). Waits at most timeout_ms for another run to let go.
// Returns the descriptor that holds it, to be closed to let go, or -1 with *why set. A name
// that is a dangling link or cannot be opened, or a file system without locks, gets none: -1
// with *why empty, and the read and the replace that follow say what they make of it.
int lock_file(const std::string& path, int timeout_ms, std::string* why);

// Renames a regular file over another name in one step. Refuses, without touching anything: a
// file that is not a regular file (a symbolic link included: it stays where the user put it),
// one the user may not write, and a new name that is held by anything but a regular file or by
// a file the user may not write. Returns an empty string, or the reason.
std::string rename_regular_file(const std::string& from, const std::string& to);

// Removes from the folder the temporary files that replace_file gives the names listed and that
// a run killed while it wrote them left behind: regular files of this user with one name, last
// written more than StaleTemporarySeconds ago, and not locked by a run that is writing them.
// For a name that is a symbolic link, the same in its target's folder for the target's name,
// the link followed as replace_file follows it. Never follows or removes a link among the
// temporaries, never opens one that is no regular file, and never blocks. Returns how many were
// removed.
inline constexpr long StaleTemporarySeconds = 60;
int remove_stale_temporaries(const std::string& folder, const std::vector<std::string>& names);

}  // namespace velmor
