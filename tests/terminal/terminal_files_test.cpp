// Settings file input and output: regular files only, and replacement that never half-writes.
#include "terminal/terminal_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace velmor {
namespace {

namespace fs = std::filesystem;

// Exercises read_regular_file and replace_file on real files, in a temporary directory that SetUp
// makes for each test and TearDown deletes. Tests plant files with put, call the function under
// test, then check the bytes with contents_of and the names left in the directory with entries, so
// a forgotten temporary shows up as a count above one. replace_file answers with a string: empty
// on success, otherwise the system's error text. Failures that need a lower limit or fewer rights
// are provoked in a forked child by replace_in_child, which sends that string back over a pipe.
class TerminalFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "velmor-files-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place, so it needs a writable buffer, and dir can be taken
    // from pattern only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    // Entries cannot be unlinked from a directory its owner may not write, so the owner bits go
    // back on before remove_all.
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

TEST_F(TerminalFiles, ReadsWholeFilesUpToTheLimit) {
  put(path("VELMOR.INI"), "stack_max 22\nwant_clock 1\n");
  EXPECT_EQ(read_regular_file(path("VELMOR.INI"), 1000), "stack_max 22\nwant_clock 1\n");
  // A limit below the file size yields the leading bytes, not a failure: 5 of 26 bytes here.
  EXPECT_EQ(read_regular_file(path("VELMOR.INI"), 5), "stack");
  put(path("empty"), "");
  // An empty file gives a string of no bytes, which differs from the empty optional of a refused
  // read.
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
  // Root may read a file of mode 000, so the check means something only for other users.
  if (geteuid() != 0) {
    EXPECT_FALSE(read_regular_file(path("secret"), 100).has_value());
  }
}

TEST_F(TerminalFiles, ReplaceWritesANewFileAndReplacesAnOldOneWhole) {
  EXPECT_EQ(replace_file(path("VELMOR.INI"), "first\n"), "");
  EXPECT_EQ(contents_of(path("VELMOR.INI")), "first\n");
  // The old text is far longer than the new, so overwriting in place without truncating would
  // leave x's after "short".
  put(path("VELMOR.INI"), std::string(10000, 'x'));
  EXPECT_EQ(replace_file(path("VELMOR.INI"), "short\n"), "");
  EXPECT_EQ(contents_of(path("VELMOR.INI")), "short\n");
  EXPECT_EQ(entries(), 1u);  // no temporary file left behind
}

TEST_F(TerminalFiles, ReplaceKeepsTheOldPermissionsAndUsesTheUmaskForNewFiles) {
  put(path("kept"), "old");
  ASSERT_EQ(chmod(path("kept").c_str(), 0600), 0);
  ASSERT_EQ(replace_file(path("kept"), "new"), "");
  struct stat st{};
  ASSERT_EQ(stat(path("kept").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  const mode_t old_mask = umask(027);
  ASSERT_EQ(replace_file(path("fresh"), "new"), "");
  umask(old_mask);
  ASSERT_EQ(stat(path("fresh").c_str(), &st), 0);
  // A new file gets 0666 less the umask bits: 0666 & ~027 = 0640.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(TerminalFiles, ReplaceThroughASymbolicLinkKeepsTheLink) {
  put(path("real.ini"), "old");
  // The relative target counts from the link's own folder, not from the working directory.
  fs::create_symlink("real.ini", path("VELMOR.INI"));
  ASSERT_EQ(replace_file(path("VELMOR.INI"), "new"), "");
  EXPECT_TRUE(fs::is_symlink(path("VELMOR.INI")));
  EXPECT_EQ(contents_of(path("real.ini")), "new");
}

// replace_file in a child process prepared by setup (a lower file size limit, another user), so
// the test process itself keeps its limits and rights.
template <typename Setup>
std::string replace_in_child(const std::string& p, const std::string& text, Setup setup) {
  int result[2];
  if (pipe(result) != 0) return "pipe failed";
  const pid_t child = fork();
  if (child == 0) {
    close(result[0]);
    // A failed setup exits non-zero, so the parent returns "child failed" and not a reason that
    // looks like replace_file's.
    if (!setup()) _exit(3);
    const std::string reason = replace_file(p, text);
    [[maybe_unused]] const ssize_t n = write(result[1], reason.data(), reason.size());
    _exit(0);
  }
  // The parent must drop its copy of the write end, or the read loop would never see end of file.
  close(result[1]);
  std::string reason;
  char buffer[256];
  ssize_t n;
  // Success sends no bytes, so reason stays empty. Reading to the end before waitpid also keeps a
  // child from blocking on a full pipe.
  while ((n = read(result[0], buffer, sizeof buffer)) > 0)
    reason.append(buffer, static_cast<std::size_t>(n));
  close(result[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
  return reason;
}

// The group has to change first: once setuid has given up root, setgid would be refused.
bool unprivileged() { return geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0); }

TEST_F(TerminalFiles, AFailedWriteLeavesTheOldFileWholeAndSaysWhy) {
  put(path("VELMOR.INI"), "old contents\n");
  // The disk "fills up" after 16 bytes of the new file.
  const auto small_files = [] {
    // Passing the limit raises SIGXFSZ, which kills the process by default; ignored, it lets the
    // write fail with EFBIG, "File too large".
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16, 16};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
  };
  EXPECT_EQ(replace_in_child(path("VELMOR.INI"), std::string(100, 'n'), small_files),
            "File too large");
  EXPECT_EQ(contents_of(path("VELMOR.INI")), "old contents\n");
  EXPECT_EQ(entries(), 1u);  // the temporary is gone
}

TEST_F(TerminalFiles, AReadOnlyFolderLeavesTheOldFileWholeAndSaysWhy) {
  put(path("VELMOR.INI"), "old contents\n");
  // This is mode 0505: names can still be looked up, but none added, renamed or removed. The owner
  // bits bind an ordinary user, the others bits a child that has turned from root into user 65534.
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
  // Missing parent folders are reported, not created.
  EXPECT_EQ(replace_file(path("no/such/VELMOR.INI"), "x"), "No such file or directory");
}

}  // namespace
}  // namespace velmor
