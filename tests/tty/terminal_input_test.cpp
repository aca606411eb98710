// Keyboard waits on a pipe: keys, deadlines, the Escape timeout, the wake descriptor, hang-up.
#include "tty/terminal_input.h"

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tty/terminal_clock.h"

namespace velmor {
namespace {

// Runs a TerminalInput on two real pipes, one as the keyboard and one as the wake descriptor, so
// that waiting and end of input behave as the system delivers them. A test writes bytes with
// type(), lets wait() or poll_now() read and decode them, and then takes the keys from the queue.
// Deadlines are absolute times on the monotonic clock, so they are built from now().
class TerminalInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(keys_), 0);
    ASSERT_EQ(pipe(wake_), 0);
    input_ = std::make_unique<TerminalInput>(keys_[0], wake_[0]);
  }
  void TearDown() override {
    input_.reset();
    // A descriptor of -1 was never opened or was closed by the test; closing it again could hit a
    // reused number.
    for (int fd : {keys_[0], keys_[1], wake_[0], wake_[1]})
      if (fd >= 0) close(fd);
  }
  // Nothing reads meanwhile, so the bytes must fit in the pipe's buffer or this write would block
  // forever.
  void type(const std::string& bytes) {
    ASSERT_EQ(write(keys_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Empties the queue, so a later call returns only newer keys.
  std::vector<int> queued() {
    std::vector<int> codes;
    while (auto input = input_->next()) codes.push_back(input->key);
    return codes;
  }
  static std::int64_t now() { return monotonic_milliseconds(); }

  int keys_[2] = {-1, -1};
  int wake_[2] = {-1, -1};
  std::unique_ptr<TerminalInput> input_;
};

using Woken = TerminalInput::Woken;

TEST_F(TerminalInputTest, TypedAheadKeysComeOutInOrder) {
  type("ab\x1b[B\x03");
  std::vector<int> codes;
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(input_->wait(TerminalInput::NoDeadline, true), Woken::Key);
    codes.push_back(input_->next()->key);
  }
  // Six bytes make four keys: the three of ESC [ B become 1080, and byte 3 becomes 3046.
  EXPECT_EQ(codes, (std::vector<int>{'a', 'b', 1080, 3046}));
}

TEST_F(TerminalInputTest, NoKeyMeansTheDeadlineEndsTheWait) {
  const std::int64_t start = now();
  EXPECT_EQ(input_->wait(start + 60, true), Woken::Deadline);
  const std::int64_t waited = now() - start;
  EXPECT_GE(waited, 60);
  EXPECT_LT(waited, 1000);
}

TEST_F(TerminalInputTest, ALoneEscapeIsAKeyAfterTheDelay) {
  type("\x1b");
  const std::int64_t start = now();
  ASSERT_EQ(input_->wait(TerminalInput::NoDeadline, true), Woken::Key);
  const std::int64_t waited = now() - start;
  EXPECT_EQ(queued(), std::vector<int>{27});
  EXPECT_GE(waited, KeyDecoder::EscapeDelayMs - 2);
  EXPECT_LT(waited, 1000);
}

TEST_F(TerminalInputTest, BytesAlreadyWaitingCompleteAnEscapeSequenceWhateverTheDelay) {
  type("\x1b");
  // The Escape is no key yet, since it may begin a sequence.
  EXPECT_FALSE(input_->poll_now());
  usleep(60000);  // well past the delay, but the rest was typed before anyone looked
  type("[A");
  // The waiting bytes must be read before the delay is judged, or this would give 27, '[' and 'A'.
  EXPECT_TRUE(input_->poll_now());
  EXPECT_EQ(queued(), std::vector<int>{1072});
}

TEST_F(TerminalInputTest, PollNowDoesNotConsumeAndDoesNotWait) {
  EXPECT_FALSE(input_->poll_now());
  type("q");
  EXPECT_TRUE(input_->poll_now());
  EXPECT_TRUE(input_->poll_now());
  EXPECT_EQ(queued(), std::vector<int>{'q'});
  EXPECT_FALSE(input_->poll_now());
}

TEST_F(TerminalInputTest, ASleepKeepsTheKeysTypedMeanwhile) {
  type("12");
  const std::int64_t start = now();
  // With false, keys are queued but do not end the wait.
  EXPECT_EQ(input_->wait(start + 50, false), Woken::Deadline);
  EXPECT_GE(now() - start, 50);
  EXPECT_EQ(queued(), (std::vector<int>{'1', '2'}));
}

TEST_F(TerminalInputTest, TheWakeDescriptorEndsTheWait) {
  ASSERT_EQ(write(wake_[1], "w", 1), 1);
  // The deadline turns a missed wake into a failure instead of a hang.
  EXPECT_EQ(input_->wait(now() + 5000, true), Woken::Wake);
}

TEST_F(TerminalInputTest, EndOfInputIsReportedNotSpunOn) {
  type("z");
  close(keys_[1]);
  keys_[1] = -1;
  ASSERT_EQ(input_->wait(TerminalInput::NoDeadline, true), Woken::Key);
  EXPECT_TRUE(input_->next()->is_key('z'));
  // Closed comes only after the key typed before the hang-up was delivered.
  EXPECT_EQ(input_->wait(TerminalInput::NoDeadline, true), Woken::Closed);
  EXPECT_TRUE(input_->closed());
}

TEST_F(TerminalInputTest, TypeAheadPastItsBoundIsRefusedOnce) {
  // More than the pipe delivers in one read, so the bound holds across reads.
  type(std::string(KeyDecoder::MaxQueuedKeys + 3000, '4'));
  EXPECT_EQ(input_->wait(now() + 50, false), Woken::Deadline);
  EXPECT_TRUE(input_->take_refusal());
  // Asking for the refusal clears it, however many keys were dropped.
  EXPECT_FALSE(input_->take_refusal());
  EXPECT_EQ(queued().size(), KeyDecoder::MaxQueuedKeys);
  type("7");
  EXPECT_TRUE(input_->poll_now());
  EXPECT_EQ(queued(), std::vector<int>{'7'});
}

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TEST_F(TerminalInputTest, AStalledPasteWaitsIdleAndALoneKeyEndsIt) {
  // The paste has no end marker, so its 12 is held back.
  type("\x1b[200~12");
  // Past the quiet spell: the paste is stalled, and the wait sleeps instead of spinning.
  const double cpu_before = cpu_seconds();
  EXPECT_EQ(input_->wait(now() + KeyDecoder::QuietSpellMs + 400, true), Woken::Deadline);
  // Spinning through the 400 ms after the quiet spell would use about 0.4 s of processor time.
  EXPECT_LT(cpu_seconds() - cpu_before, 0.2);
  EXPECT_EQ(queued(), std::vector<int>{});
  type("5");
  const std::int64_t typed = now();
  ASSERT_EQ(input_->wait(now() + 5000, true), Woken::Key);
  // Taken once nothing followed it for the Escape delay.
  EXPECT_GE(now() - typed, KeyDecoder::EscapeDelayMs - 2);
  EXPECT_EQ(queued(), std::vector<int>{'5'});
  EXPECT_TRUE(input_->take_refusal());  // the paste, refused whole
}

}  // namespace
}  // namespace velmor
