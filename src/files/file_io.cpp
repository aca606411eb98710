// File input and output with POSIX calls: regular files only, replaced by rename, never a file
// the user could not have written or whose contents were not read.
#include "files/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <vector>

namespace velmor {

namespace {

// The names that existed but could not be read; replacing one would lose what it holds.
std::set<std::string> unread_names;

// Link hops followed before giving up, as the kernel does (its own limit is 40).
constexpr int MaxLinkHops = 40;

std::string reason(int error) { return std::strerror(error); }

// errno after a failed call; never 0, so that a failure cannot pass for success.
int last_error() { return errno != 0 ? errno : EIO; }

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

// "dir/sub/" for "dir/sub/name"; empty for a name of the current directory.
std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The kernel's protected_symlinks rule: in a sticky folder that everyone may write, a link is
// followed only when this user or the folder's owner made it; anyone else's may point anywhere.
bool foreign_link_in_shared_folder(const std::string& link_path, const struct stat& link) {
  const std::string folder = folder_of(link_path);
  struct stat st {};
  if (stat(folder.empty() ? "." : folder.c_str(), &st) != 0) return true;  // cannot tell: refuse
  const bool shared = (st.st_mode & S_ISVTX) != 0 && (st.st_mode & S_IWOTH) != 0;
  return shared && link.st_uid != geteuid() && link.st_uid != st.st_uid;
}

// Follows the chain of symbolic links from path, one hop at a time so that each link is
// checked where it lies. Sets *target to the name at the end, or to path itself when that is
// missing (a new file) or the chain ends nowhere; returns an empty string, or the reason the
// chain is not followed.
std::string follow_links(const std::string& path, std::string* target) {
  std::string name = path;
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (lstat(name.c_str(), &st) != 0) {
      if (errno != ENOENT) return reason(errno);
      // A dangling link is replaced itself: a file is never created where a link points.
      name = path;
      break;
    }
    if (!S_ISLNK(st.st_mode)) break;
    if (hops == MaxLinkHops) return reason(ELOOP);
    if (foreign_link_in_shared_folder(name, st))
      return "it is another user's symbolic link in a shared sticky folder";
    std::vector<char> text(PATH_MAX + 1);
    const ssize_t n = readlink(name.c_str(), text.data(), text.size());
    if (n < 0) return reason(errno);
    if (static_cast<std::size_t>(n) >= text.size()) return reason(ENAMETOOLONG);
    const std::string to(text.data(), static_cast<std::size_t>(n));
    name = !to.empty() && to.front() == '/' ? to : folder_of(name) + to;
  }
  *target = name;
  return {};
}

bool in_group(gid_t group) {
  if (group == getegid()) return true;
  const int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = getgroups(count, groups.data());
  return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

// Whether the user may write the file. Root could write anything, so it is held to the mode
// bits as the file's owner, group or others would be: a write-protected file stays protected.
bool may_write(const std::string& path, const struct stat& st) {
  if (geteuid() != 0) return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
  if (st.st_uid == 0) return (st.st_mode & S_IWUSR) != 0;
  if (in_group(st.st_gid)) return (st.st_mode & S_IWGRP) != 0;
  return (st.st_mode & S_IWOTH) != 0;
}

// The six characters mkstemp puts in place of "XXXXXX".
constexpr std::size_t UniqueLength = 6;

bool is_unique_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether entry is a name replace_file gives the temporary of one of the names.
bool is_temporary_of(const std::string& entry, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const std::string start = "." + name + ".";
    if (entry.size() != start.size() + UniqueLength || entry.compare(0, start.size(), start) != 0)
      continue;
    bool unique = true;
    for (std::size_t i = start.size(); i < entry.size(); ++i)
      unique = unique && is_unique_character(entry[i]);
    if (unique) return true;
  }
  return false;
}

mode_t default_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0644 & ~mask);
}

}  // namespace

std::optional<std::string> read_regular_file(const std::string& path, std::size_t max_bytes) {
  // O_NONBLOCK keeps a FIFO from waiting for a writer; only regular files are read.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) unread_names.insert(path);
    return std::nullopt;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return std::nullopt;
  }
  // One byte past the limit tells a file of exactly max_bytes from a larger one.
  const std::size_t wanted = max_bytes == SIZE_MAX ? max_bytes : max_bytes + 1;
  std::string contents;
  std::vector<char> buffer(65536);
  while (contents.size() < wanted) {
    const std::size_t want = std::min(buffer.size(), wanted - contents.size());
    const ssize_t n = read(fd, buffer.data(), want);
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      unread_names.insert(path);
      return std::nullopt;
    }
    if (n == 0) break;
    contents.append(buffer.data(), static_cast<std::size_t>(n));
  }
  close(fd);
  if (contents.size() > max_bytes)
    unread_names.insert(path);
  else
    unread_names.erase(path);
  return contents;
}

std::string replace_file(const std::string& path, const std::string& contents) {
  std::string target;
  if (std::string refused = follow_links(path, &target); !refused.empty()) return refused;

  mode_t mode = default_mode();
  struct stat old {};
  const bool exists = lstat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return reason(errno);
  // follow_links ends on a link only when it is dangling: that is replaced like a missing file.
  if (exists && !S_ISLNK(old.st_mode)) {
    if (S_ISDIR(old.st_mode)) return reason(EISDIR);
    if (!S_ISREG(old.st_mode)) return "it is not a regular file";
    if (unread_names.count(path) != 0)
      return "it could not be read at start, so its contents would be lost";
    if (!may_write(target, old)) return "the file is write-protected";
    mode = static_cast<mode_t>(old.st_mode & 07777);
  }

  const std::size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temporary = folder_of(target) + "." + base + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return reason(errno);
  // Locked until it is renamed, so that a start of another run never takes it for one left
  // behind; the copy of the descriptor keeps the lock past the close that reports errors.
  flock(fd, LOCK_EX | LOCK_NB);
  const int lock_fd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  int error = 0;
  if (fchmod(fd, mode) != 0 || !write_all(fd, contents) || fsync(fd) != 0) error = last_error();
  if (close(fd) != 0 && error == 0) error = last_error();
  if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = last_error();
  if (lock_fd >= 0) close(lock_fd);
  if (error != 0) {
    // The one place a failed write is cleaned up: the temporary goes, the old file stays.
    unlink(temporary.c_str());
    return reason(error);
  }
  return {};
}

int lock_file(const std::string& path, int timeout_ms, std::string* why) {
  why->clear();
  const int waits = std::max(1, timeout_ms / 10);
  for (int waited = 0; waited <= waits; ++waited) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
      // O_EXCL never follows a link: a dangling one is not given a target here.
      fd = open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, default_mode());
      if (fd < 0 && errno == EEXIST) {
        struct stat st {};
        if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return -1;
        continue;  // made by another run meanwhile
      }
    }
    // What cannot be opened is read and replaced without it, and they say why they could not.
    if (fd < 0) return -1;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) {
        close(fd);
        return -1;  // a file system without locks: the replace alone is what there is
      }
      if (++waited > waits) {
        close(fd);
        *why = "another run of the program holds its lock";
        return -1;
      }
      const timespec pause{0, 10 * 1000 * 1000};
      nanosleep(&pause, nullptr);
    }
    struct stat held {
    }, now{};
    if (fstat(fd, &held) == 0 && stat(path.c_str(), &now) == 0 && held.st_ino == now.st_ino &&
        held.st_dev == now.st_dev)
      return fd;
    close(fd);  // replaced while it was waited for: the lock is on the file there now
  }
  *why = "another run of the program holds its lock";
  return -1;
}

std::string rename_regular_file(const std::string& from, const std::string& to) {
  struct stat st {};
  if (lstat(from.c_str(), &st) != 0) return reason(errno);
  // A link stays where the user put it: renaming it would leave its target behind under a new name.
  if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
  if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  if (!may_write(from, st)) return "the file is write-protected";
  if (lstat(to.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return to + " is there and is not a regular file";
    if (!may_write(to, st)) return to + " is there and is write-protected";
  } else if (errno != ENOENT) {
    return reason(errno);
  }
  if (rename(from.c_str(), to.c_str()) != 0) return reason(last_error());
  return {};
}

namespace {

// The temporaries of the names in one folder, looked at and removed through the folder's own
// descriptor, so that a folder renamed or replaced meanwhile is never reached by its old path.
int remove_stale_in(const std::string& folder, const std::vector<std::string>& names) {
  const int dir_fd =
      open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) return 0;
  std::vector<std::string> found;
  const int list_fd = fcntl(dir_fd, F_DUPFD_CLOEXEC, 0);
  DIR* dir = list_fd >= 0 ? fdopendir(list_fd) : nullptr;
  if (dir == nullptr) {
    if (list_fd >= 0) close(list_fd);
    close(dir_fd);
    return 0;
  }
  while (const dirent* entry = readdir(dir))
    if (is_temporary_of(entry->d_name, names)) found.push_back(entry->d_name);
  closedir(dir);

  const std::time_t now = std::time(nullptr);
  const auto left_behind = [&](const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink == 1 &&
           now - st.st_mtime > StaleTemporarySeconds;
  };
  int removed = 0;
  for (const std::string& name : found) {
    struct stat before {};
    // Looked at before it is opened: a link, a FIFO or a device is never opened at all.
    if (fstatat(dir_fd, name.c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0 || !left_behind(before))
      continue;
    const int fd =
        openat(dir_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {
    }, now_there{};
    // A run writing it holds its lock; the name must still be the file that was looked at.
    if (fstat(fd, &opened) == 0 && opened.st_ino == before.st_ino &&
        opened.st_dev == before.st_dev && left_behind(opened) &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(dir_fd, name.c_str(), &now_there, AT_SYMLINK_NOFOLLOW) == 0 &&
        now_there.st_ino == opened.st_ino && now_there.st_dev == opened.st_dev &&
        unlinkat(dir_fd, name.c_str(), 0) == 0)
      ++removed;
    close(fd);
  }
  close(dir_fd);
  return removed;
}

}  // namespace

int remove_stale_temporaries(const std::string& folder, const std::vector<std::string>& names) {
  int removed = remove_stale_in(folder, names);
  // A name that is a link is written through to its target, whose temporary is made beside the
  // target: that folder is cleaned for it too, the chain followed as a write would follow it.
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    struct stat st {};
    std::string target;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) ||
        !follow_links(path, &target).empty() || target == path)
      continue;
    const std::size_t slash = target.rfind('/');
    removed += remove_stale_in(folder_of(target),
                               {slash == std::string::npos ? target : target.substr(slash + 1)});
  }
  return removed;
}

}  // namespace velmor
