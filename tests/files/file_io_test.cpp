// Settings file input and output: regular files only, and replacement that never half-writes.
#include "files/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

// fsync as the unit tests link it: the real one, or a failure with the error a test sets.
namespace {
int failing_sync_error = 0;
}  // namespace
extern "C" int __real_fsync(int fd);
extern "C" int __wrap_fsync(int fd) {
  if (failing_sync_error == 0) return __real_fsync(fd);
  errno = failing_sync_error;
  return -1;
}

namespace velmor {
namespace {

namespace fs = std::filesystem;

class TerminalFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "velmor-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  std::string path(const char* name) const { return (dir / name).string(); }
  static std::string contents_of(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void put(const std::string& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  std::size_t entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
  }
  fs::path dir;
};

TEST_F(TerminalFiles, ReadsWholeFilesUpToTheLimitAndSaysWhenOneIsLarger) {
  const std::string whole = "stack_max 22\nwant_clock 1\n";
  put(path("VELMOR.INI"), whole);
  EXPECT_EQ(read_regular_file(path("VELMOR.INI"), 1000), whole);
  EXPECT_EQ(read_regular_file(path("VELMOR.INI"), whole.size()), whole);
  // A byte past the limit: the file is larger, and what was not read is never written over.
  EXPECT_EQ(read_regular_file(path("VELMOR.INI"), 5), "stack_");
  EXPECT_EQ(replace_file(path("VELMOR.INI"), "new"),
            "it could not be read at start, so its contents would be lost");
  EXPECT_EQ(read_regular_file(path("VELMOR.INI"), 1000), whole);
  EXPECT_EQ(replace_file(path("VELMOR.INI"), "new"), "");
  put(path("empty"), "");
  EXPECT_EQ(read_regular_file(path("empty"), 100), "");
}

TEST_F(TerminalFiles, ReadsThroughASymbolicLink) {
  put(path("real.ini"), "abc");
  fs::create_symlink(path("real.ini"), path("VELMOR.INI"));
  EXPECT_EQ(read_regular_file(path("VELMOR.INI"), 100), "abc");
}

TEST_F(TerminalFiles, AnythingButAReadableRegularFileIsNotRead) {
  fs::create_directory(path("a_directory"));
  fs::create_symlink(path("nowhere"), path("dangling"));
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);  // no writer: a blocking open would hang
  put(path("secret"), "x");
  fs::permissions(path("secret"), fs::perms::none);
  for (const char* name : {"missing", "a_directory", "dangling", "fifo"})
    EXPECT_FALSE(read_regular_file(path(name), 100).has_value()) << name;
  EXPECT_FALSE(read_regular_file("/dev/null", 100).has_value());
  if (geteuid() != 0) {
    EXPECT_FALSE(read_regular_file(path("secret"), 100).has_value());
  }
}

TEST_F(TerminalFiles, ReplaceWritesANewFileAndReplacesAnOldOneWhole) {
  EXPECT_EQ(replace_file(path("VELMOR.INI"), "first\n"), "");
  EXPECT_EQ(contents_of(path("VELMOR.INI")), "first\n");
  put(path("VELMOR.INI"), std::string(10000, 'x'));
  EXPECT_EQ(replace_file(path("VELMOR.INI"), "short\n"), "");
  EXPECT_EQ(contents_of(path("VELMOR.INI")), "short\n");
  EXPECT_EQ(entries(), 1u);  // no temporary file left behind
}

TEST_F(TerminalFiles, ReplaceKeepsTheOldPermissionsAndUsesTheUmaskForNewFiles) {
  put(path("kept"), "old");
  ASSERT_EQ(chmod(path("kept").c_str(), 0600), 0);
  ASSERT_EQ(replace_file(path("kept"), "new"), "");
  struct stat st {};
  ASSERT_EQ(stat(path("kept").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  const mode_t old_mask = umask(027);
  ASSERT_EQ(replace_file(path("fresh"), "new"), "");
  umask(old_mask);
  ASSERT_EQ(stat(path("fresh").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(TerminalFiles, ReplaceThroughASymbolicLinkKeepsTheLink) {
  put(path("real.ini"), "old");
  fs::create_symlink("real.ini", path("VELMOR.INI"));
  ASSERT_EQ(replace_file(path("VELMOR.INI"), "new"), "");
  EXPECT_TRUE(fs::is_symlink(path("VELMOR.INI")));
  EXPECT_EQ(contents_of(path("real.ini")), "new");
}

// Runs body in a child process prepared by setup (a lower file size limit, another user), so
// the test process itself keeps its limits, its rights and its memory of unread files. The
// body's result, or "child failed" when the setup failed or the child died.
template <typename Setup, typename Body>
std::string in_child(Setup setup, Body body) {
  int result[2];
  if (pipe(result) != 0) return "pipe failed";
  const pid_t child = fork();
  if (child == 0) {
    close(result[0]);
    if (!setup()) _exit(3);
    const std::string reason = body();
    [[maybe_unused]] const ssize_t n = write(result[1], reason.data(), reason.size());
    _exit(0);
  }
  close(result[1]);
  std::string reason;
  char buffer[256];
  ssize_t n;
  while ((n = read(result[0], buffer, sizeof buffer)) > 0)
    reason.append(buffer, static_cast<std::size_t>(n));
  close(result[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
  return reason;
}

// Another run (a child process) waits for the lock and gives up; once let go it takes it.
TEST_F(TerminalFiles, AFileLockKeepsAnotherRunOutUntilItIsLetGo) {
  const std::string p = path("VELMOR.PRG");
  std::string why;
  const int held = lock_file(p, 100, &why);
  ASSERT_GE(held, 0) << why;
  EXPECT_EQ(contents_of(p), "") << "a missing file is made empty to hold it";
  const auto other_run = [&] {
    return in_child([] { return true; },
                    [&] {
                      std::string reason;
                      return lock_file(p, 50, &reason) >= 0 ? std::string("taken") : reason;
                    });
  };
  EXPECT_EQ(other_run(), "another run of the program holds its lock");
  close(held);
  EXPECT_EQ(other_run(), "taken");

  // A dangling link gets no lock and no file where it points.
  fs::create_symlink("nowhere.prg", path("VELMOR.INI"));
  EXPECT_EQ(lock_file(path("VELMOR.INI"), 50, &why), -1);
  EXPECT_EQ(why, "");
  EXPECT_FALSE(fs::exists(path("nowhere.prg")));
}

template <typename Setup>
std::string replace_in_child(const std::string& p, const std::string& text, Setup setup) {
  return in_child(setup, [&] { return replace_file(p, text); });
}

bool unprivileged() { return geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0); }

TEST_F(TerminalFiles, AFailedWriteLeavesTheOldFileWholeAndSaysWhy) {
  put(path("VELMOR.INI"), "old contents\n");
  // The disk "fills up" after 16 bytes of the new file.
  const auto small_files = [] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16, 16};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
  };
  EXPECT_EQ(replace_in_child(path("VELMOR.INI"), std::string(100, 'n'), small_files),
            "File too large");
  EXPECT_EQ(contents_of(path("VELMOR.INI")), "old contents\n");
  EXPECT_EQ(entries(), 1u);  // the temporary is gone
}

TEST_F(TerminalFiles, AFailedSyncLeavesTheOldFileWholeAndSaysWhy) {
  // Renamed over unsynced, the new file could be empty after a power loss.
  put(path("VELMOR.INI"), "old contents\n");
  failing_sync_error = EIO;
  const std::string said = replace_file(path("VELMOR.INI"), "new contents\n");
  failing_sync_error = 0;
  EXPECT_EQ(said, "Input/output error");
  EXPECT_EQ(contents_of(path("VELMOR.INI")), "old contents\n");
  EXPECT_EQ(entries(), 1u);  // the temporary is gone
}

TEST_F(TerminalFiles, AReadOnlyFolderLeavesTheOldFileWholeAndSaysWhy) {
  put(path("VELMOR.INI"), "old contents\n");
  ASSERT_EQ(chmod(path("VELMOR.INI").c_str(), 0666), 0);  // the folder, not the file, says no
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                           fs::perms::others_exec);
  EXPECT_EQ(replace_in_child(path("VELMOR.INI"), "new contents\n", unprivileged),
            "Permission denied");
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ(contents_of(path("VELMOR.INI")), "old contents\n");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(TerminalFiles, ReplacingADirectoryFailsAndRemovesTheTemporary) {
  fs::create_directory(path("VELMOR.INI"));
  EXPECT_EQ(replace_file(path("VELMOR.INI"), "x"), "Is a directory");
  EXPECT_TRUE(fs::is_directory(path("VELMOR.INI")));
  EXPECT_EQ(entries(), 1u);
}

TEST_F(TerminalFiles, ReplaceInAMissingFolderSaysWhy) {
  EXPECT_EQ(replace_file(path("no/such/VELMOR.INI"), "x"), "No such file or directory");
}

const std::string NotRegular = "it is not a regular file";
const std::string WriteProtected = "the file is write-protected";
const std::string UnreadAtStart = "it could not be read at start, so its contents would be lost";
const std::string ForeignLink = "it is another user's symbolic link in a shared sticky folder";

// Every entry under a folder, links not followed: its kind, mode and owner, and a file's
// contents or a link's text. Two pictures are equal when nothing in the folder was touched.
std::map<std::string, std::string> picture_of(const fs::path& folder) {
  std::map<std::string, std::string> picture;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string p = entry.path().string();
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0) continue;
    std::string seen = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid);
    if (S_ISREG(st.st_mode)) {
      std::ifstream in(p, std::ios::binary);
      seen += " " + std::string(std::istreambuf_iterator<char>(in), {});
    } else if (S_ISLNK(st.st_mode)) {
      seen += " -> " + fs::read_symlink(p).string();
    }
    picture[p.substr(folder.string().size())] = seen;
  }
  return picture;
}

// A kind of thing named VELMOR.INI, made in a folder of its own, and what replacing it does.
struct FileKind {
  const char* kind;
  std::function<void(const fs::path&)> prepare;
  std::string refusal;  // the reason it is kept; empty when it is replaced
  const char* written;  // where the new text lands when it is replaced (VELMOR.INI: in its place)
};

// Replaces VELMOR.INI of each kind and checks the outcome: the new text where it belongs and
// the name still of its kind, or the reason and the folder exactly as it was.
void check_kinds(const fs::path& dir, const std::vector<FileKind>& kinds) {
  int n = 0;
  for (const FileKind& k : kinds) {
    SCOPED_TRACE(k.kind);
    const fs::path own = dir / std::to_string(n++);
    fs::create_directory(own);
    k.prepare(own);
    if (testing::Test::HasFatalFailure()) return;
    const std::string name = (own / "VELMOR.INI").string();
    const auto before = picture_of(own);

    const std::string reason = replace_file(name, "new");
    EXPECT_EQ(reason, k.refusal);
    if (k.refusal.empty()) {
      std::ifstream in(own / k.written, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
      struct stat now {};
      ASSERT_EQ(lstat(name.c_str(), &now), 0);
      if (std::string(k.written) == "VELMOR.INI") {
        EXPECT_TRUE(S_ISREG(now.st_mode)) << "not replaced by a regular file";
      } else {
        EXPECT_TRUE(S_ISLNK(now.st_mode)) << "the link itself was replaced";
      }
      for (const auto& [entry, seen] : picture_of(own))
        EXPECT_EQ(entry.find("/."), std::string::npos) << "a temporary was left: " << entry;
    } else {
      EXPECT_EQ(picture_of(own), before) << "something was touched";
    }
  }
}

TEST_F(TerminalFiles, OnlyRegularFilesTheUserMayWriteAreReplaced) {
  const auto file = [](const fs::path& p, const char* text, mode_t mode) {
    std::ofstream(p, std::ios::binary) << text;
    ASSERT_EQ(chmod(p.c_str(), mode), 0);
  };
  const auto link = [](const char* to, const fs::path& at) {
    ASSERT_EQ(symlink(to, at.c_str()), 0);
  };
  const std::vector<FileKind> kinds = {
      {"a regular file", [&](const fs::path& d) { file(d / "VELMOR.INI", "old", 0644); }, "",
       "VELMOR.INI"},
      {"a file of mode 0444", [&](const fs::path& d) { file(d / "VELMOR.INI", "old", 0444); },
       WriteProtected, ""},
      // Read at start as the program does; as root it is read, but 000 grants no writing either.
      {"a file of mode 000",
       [&](const fs::path& d) {
         file(d / "VELMOR.INI", "old", 0);
         read_regular_file((d / "VELMOR.INI").string(), 100);
       },
       geteuid() == 0 ? WriteProtected : UnreadAtStart, ""},
      {"a link to a regular file",
       [&](const fs::path& d) {
         file(d / "real.ini", "old", 0600);
         link("real.ini", d / "VELMOR.INI");
       },
       "", "real.ini"},
      {"a link to a link to a file of mode 0444",
       [&](const fs::path& d) {
         file(d / "real.ini", "old", 0444);
         link("middle", d / "VELMOR.INI");
         link("real.ini", d / "middle");
       },
       WriteProtected, ""},
      {"a FIFO", [](const fs::path& d) { ASSERT_EQ(mkfifo((d / "VELMOR.INI").c_str(), 0600), 0); },
       NotRegular, ""},
      {"a link to a FIFO",
       [&](const fs::path& d) {
         ASSERT_EQ(mkfifo((d / "fifo").c_str(), 0600), 0);
         link("fifo", d / "VELMOR.INI");
       },
       NotRegular, ""},
      {"a link to a directory",
       [&](const fs::path& d) {
         fs::create_directory(d / "sub");
         link("sub", d / "VELMOR.INI");
       },
       "Is a directory", ""},
      // Never a file made where a link points: the link itself is replaced, as before.
      {"a dangling link", [&](const fs::path& d) { link("nowhere.ini", d / "VELMOR.INI"); }, "",
       "VELMOR.INI"},
      {"a link to a dangling link",
       [&](const fs::path& d) {
         link("middle", d / "VELMOR.INI");
         link("nowhere.ini", d / "middle");
       },
       "", "VELMOR.INI"},
      {"a loop of links",
       [&](const fs::path& d) {
         link("other", d / "VELMOR.INI");
         link("VELMOR.INI", d / "other");
       },
       "Too many levels of symbolic links", ""},
  };
  check_kinds(dir, kinds);
}

// Another user's links, and folders owned by another user: only root can make them.
TEST_F(TerminalFiles, LinksInAStickyFolderThatEveryoneMayWrite) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to give links and folders to another user";
  constexpr uid_t Other = 65534;
  const auto setup = [](const fs::path& folder, mode_t mode, uid_t folder_owner, uid_t link_owner) {
    std::ofstream(folder / "real.ini") << "old";
    ASSERT_EQ(chown(folder.c_str(), folder_owner, folder_owner), 0);
    ASSERT_EQ(chmod(folder.c_str(), mode), 0);
    ASSERT_EQ(symlink("real.ini", (folder / "VELMOR.INI").c_str()), 0);
    ASSERT_EQ(lchown((folder / "VELMOR.INI").c_str(), link_owner, link_owner), 0);
  };
  const std::vector<FileKind> kinds = {
      {"another user's link", [&](const fs::path& d) { setup(d, 01777, 0, Other); }, ForeignLink,
       ""},
      {"the folder owner's link", [&](const fs::path& d) { setup(d, 01777, Other, Other); }, "",
       "real.ini"},
      {"another user's link, folder not sticky",
       [&](const fs::path& d) { setup(d, 0777, 0, Other); }, "", "real.ini"},
      {"another user's link, sticky folder only its owner may write",
       [&](const fs::path& d) { setup(d, 01755, 0, Other); }, "", "real.ini"},
      // The program's own link leads into a shared folder, where another user's link waits.
      {"a chain through another user's link",
       [&](const fs::path& d) {
         fs::create_directory(d / "shared");
         setup(d / "shared", 01777, 0, Other);
         ASSERT_EQ(symlink("shared/VELMOR.INI", (d / "VELMOR.INI").c_str()), 0);
       },
       ForeignLink, ""},
  };
  check_kinds(dir, kinds);
}

TEST_F(TerminalFiles, ALinkToADeviceNodeIsNeverReplaced) {
  if (mknod(path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
    GTEST_SKIP() << "making a device node is not permitted here: " << std::strerror(errno);
  fs::create_symlink("null", path("VELMOR.INI"));
  EXPECT_FALSE(read_regular_file(path("VELMOR.INI"), 100).has_value());
  EXPECT_EQ(replace_file(path("VELMOR.INI"), "new"), NotRegular);
  struct stat st {};
  ASSERT_EQ(lstat(path("null").c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device node was replaced";
  EXPECT_TRUE(fs::is_symlink(path("VELMOR.INI")));
  EXPECT_EQ(entries(), 2u);
}

// A file that is there but could not be read keeps its contents, by name: the program's other
// files are written as usual, and once the file has been read it may be replaced again.
TEST_F(TerminalFiles, ANameThatCouldNotBeReadIsKeptOtherNamesAreNot) {
  put(path("VELMOR.INI"), "precious");
  put(path("VELMOR.STK"), "stacks");
  ASSERT_EQ(chmod(path("VELMOR.INI").c_str(), 0200), 0);  // writable, but not readable
  if (geteuid() == 0) {
    // The child runs as nobody: the files and the folder are handed to it.
    for (const std::string& p : {dir.string(), path("VELMOR.INI"), path("VELMOR.STK")})
      ASSERT_EQ(chown(p.c_str(), 65534, 65534), 0);
  }
  const std::string outcome = in_child(unprivileged, [&] {
    if (read_regular_file(path("VELMOR.INI"), 100).has_value()) return std::string("it was read");
    if (!read_regular_file(path("VELMOR.STK"), 100).has_value())
      return std::string("stacks not read");
    std::string r = replace_file(path("VELMOR.INI"), "new settings") + "|";
    r += replace_file(path("VELMOR.STK"), "new stacks") + "|";
    chmod(path("VELMOR.INI").c_str(), 0600);
    const auto kept = read_regular_file(path("VELMOR.INI"), 100);
    if (!kept.has_value()) return r + "not read after chmod";
    return r + *kept + "|" + replace_file(path("VELMOR.INI"), "new settings");
  });
  EXPECT_EQ(outcome, UnreadAtStart + "||precious|");
  EXPECT_EQ(contents_of(path("VELMOR.INI")), "new settings");
  EXPECT_EQ(contents_of(path("VELMOR.STK")), "new stacks");
  EXPECT_EQ(entries(), 2u);
}

// A damaged stacks file is set aside by a rename: only a regular file the user may write moves,
// and only onto nothing or a regular file the user may write; a refusal touches nothing.
TEST_F(TerminalFiles, RenameMovesOnlyRegularFilesOntoRegularFiles) {
  const std::string from = path("VELMOR.STK");
  const std::string to = path("VELMOR.STK.bad");
  const struct {
    const char* name;
    std::function<void()> prepare;  // besides from, which holds "damaged" unless replaced here
    std::string refused;            // empty: renamed
  } cases[] = {
      {"no older file", [] {}, ""},
      {"an older regular file", [&] { put(to, "older"); }, ""},
      {"a write-protected older file",
       [&] {
         put(to, "older");
         chmod(to.c_str(), 0444);
       },
       to + " is there and is write-protected"},
      {"a directory in the way", [&] { fs::create_directory(to); },
       to + " is there and is not a regular file"},
      {"a link in the way", [&] { fs::create_symlink("elsewhere", to); },
       to + " is there and is not a regular file"},
      {"a FIFO in the way", [&] { mkfifo(to.c_str(), 0600); },
       to + " is there and is not a regular file"},
      {"the file a link",
       [&] {
         fs::remove(from);
         put(path("target"), "damaged");
         fs::create_symlink("target", from);
       },
       "it is a symbolic link"},
      {"the file a directory",
       [&] {
         fs::remove(from);
         fs::create_directory(from);
       },
       NotRegular},
      {"the file write-protected", [&] { chmod(from.c_str(), 0444); }, WriteProtected},
      {"no file", [&] { fs::remove(from); }, std::strerror(ENOENT)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    put(from, "damaged");
    c.prepare();
    struct stat from_before {
    }, to_before{};
    const bool had_from = lstat(from.c_str(), &from_before) == 0;
    const bool had_to = lstat(to.c_str(), &to_before) == 0;
    // Only a regular file is opened: a FIFO would wait for a writer.
    const auto held = [](const std::string& p) {
      return fs::is_regular_file(fs::symlink_status(p)) ? contents_of(p)
                                                        : std::string("(not a file)");
    };
    const std::string to_contents = held(to);

    EXPECT_EQ(rename_regular_file(from, to), c.refused);
    if (c.refused.empty()) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(from)));
      EXPECT_EQ(contents_of(to), "damaged");
    } else {
      struct stat st {};
      EXPECT_EQ(lstat(from.c_str(), &st) == 0, had_from);
      if (had_from) {
        EXPECT_EQ(st.st_ino, from_before.st_ino);
      }
      EXPECT_EQ(lstat(to.c_str(), &st) == 0, had_to);
      if (had_to) {
        EXPECT_EQ(st.st_ino, to_before.st_ino);
      }
      EXPECT_EQ(held(to), to_contents);
    }
  }
}

// Sets a name's times the seconds given into the past, without following a link.
void age(const std::string& p, int seconds) {
  timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << p;
}

const std::vector<std::string> FileNames = {"VELMOR.INI", "VELMOR.STK"};

// What a start cleans up: only the user's own regular files of the temporaries' naming, long
// untouched and with no other name; a hard link, a FIFO or a device node is left where it is.
TEST_F(TerminalFiles, OnlyStaleTemporaryFilesWithOneNameAreRemoved) {
  put(path(".VELMOR.INI.Ab12Cd"), "half a file");
  put(path("kept"), "the user's");
  ASSERT_EQ(link(path("kept").c_str(), path(".VELMOR.STK.Ef34Gh").c_str()), 0);
  ASSERT_EQ(mkfifo(path(".VELMOR.INI.Fifo01").c_str(), 0600), 0);
  const bool device = mknod(path(".VELMOR.STK.Null00").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
  for (const char* name :
       {".VELMOR.INI.Ab12Cd", ".VELMOR.STK.Ef34Gh", ".VELMOR.INI.Fifo01", ".VELMOR.STK.Null00"})
    if (fs::exists(fs::symlink_status(path(name)))) age(path(name), 120);

  EXPECT_EQ(remove_stale_temporaries(dir.string(), FileNames), 1);
  EXPECT_FALSE(fs::exists(path(".VELMOR.INI.Ab12Cd")));
  EXPECT_EQ(contents_of(path(".VELMOR.STK.Ef34Gh")), "the user's");
  EXPECT_EQ(contents_of(path("kept")), "the user's");
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(path(".VELMOR.INI.Fifo01"))));
  if (device) {
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(path(".VELMOR.STK.Null00"))));
  }
}

// A file kept through a link is written beside the link's target: a run killed then leaves its
// temporary there, and the next start removes it as it would one beside the link.
TEST_F(TerminalFiles, TheTemporaryBesideALinkedFilesTargetIsRemovedToo) {
  fs::create_directory(dir / "conf");
  put(path("conf/real.ini"), "settings");
  fs::create_symlink("conf/real.ini", path("VELMOR.INI"));
  fs::create_symlink("conf/missing.stk", path("VELMOR.STK"));  // written as itself
  const struct {
    const char* name;
    bool aged, removed;
  } cases[] = {
      {"conf/.real.ini.Ab12Cd", true, true},
      {"conf/.real.ini.Fresh1", false, false},     // a run may be writing it this moment
      {"conf/.VELMOR.INI.Ab12Cd", true, false},    // no file of the program is written there
      {"conf/.missing.stk.Ab12Cd", true, false},   // nor beside a dangling link's target
      {"conf/.real.ini.Ab12Cd.old", true, false},  // not the temporaries' naming
  };
  for (const auto& c : cases) {
    put(path(c.name), "half a file");
    if (c.aged) age(path(c.name), 120);
  }
  EXPECT_EQ(remove_stale_temporaries(dir.string(), FileNames), 1);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(path(c.name)), !c.removed) << c.name;
  EXPECT_EQ(contents_of(path("VELMOR.INI")), "settings");
}

}  // namespace
}  // namespace velmor
