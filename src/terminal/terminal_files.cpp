// Settings file input and output with POSIX calls: regular files only, replaced by rename.
#include "terminal/terminal_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace velmor {

namespace {

std::string reason(int error) { return std::strerror(error); }

// A write may take only part of the data, so each pass resumes at done. On false, errno still
// holds the cause for the caller to report.
bool write_all(int fd, const std::string& contents) {
  std::size_t done = 0;
  while (done < contents.size()) {
    const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The file a name stands for: a symbolic link is followed, so the link stays a link and its
// target is the file replaced.
std::string target_of(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

// The mask can be read only by setting it, hence the second umask call that puts it back. A mask
// of 077 gives 0600.
mode_t default_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0644 & ~mask);
}

}  // namespace

std::optional<std::string> read_regular_file(const std::string& path, std::size_t max_bytes) {
  // O_NONBLOCK keeps a FIFO from waiting for a writer; only regular files are read.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // The open descriptor is checked, not the path, so the file tested is the one read.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return std::nullopt;
  }
  std::string contents;
  std::vector<char> buffer(65536);
  // A longer file is cut at max_bytes without an error. With a limit of 100000, a full first read
  // of 65536 leaves at most 34464 to ask for.
  while (contents.size() < max_bytes) {
    const std::size_t want = std::min(buffer.size(), max_bytes - contents.size());
    const ssize_t n = read(fd, buffer.data(), want);
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    contents.append(buffer.data(), static_cast<std::size_t>(n));
  }
  close(fd);
  return contents;
}

std::string replace_file(const std::string& path, const std::string& contents) {
  const std::string target = target_of(path);
  const std::size_t slash = target.rfind('/');
  // The slash stays with the folder: "a/b" gives "a/" and "b". Without one the folder is empty and
  // the temporary file lands in the current directory.
  const std::string folder =
      slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

  struct stat old {};
  const mode_t mode =
      stat(target.c_str(), &old) == 0 ? static_cast<mode_t>(old.st_mode & 07777) : default_mode();

  // mkstemp overwrites the X's in place, so this string then names the real file for unlink and
  // rename.
  std::string temporary = folder + "." + base + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return reason(errno);
  // The error comes in by value because close and unlink may change errno.
  const auto fail = [&](int error) {
    close(fd);
    unlink(temporary.c_str());
    return reason(error);
  };
  // mkstemp creates the file as 0600, and fchmod ignores the umask, so default_mode has already
  // applied it.
  if (fchmod(fd, mode) != 0) return fail(errno);
  if (!write_all(fd, contents)) return fail(errno);
  // The data must reach the disk before the rename makes it the settings file.
  if (fsync(fd) != 0) return fail(errno);
  // The descriptor is not to be closed again after a failed close, so fail is not used from here
  // on.
  if (close(fd) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    return reason(error);
  }
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    return reason(error);
  }
  return {};
}

}  // namespace velmor
