// The stack primitives: lift, drop, full stacks and the drop rule of stack 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "state/stack_set.h"

namespace velmor {
namespace {

// Checks the stack operations first on small examples and then by a long random run. In that run
// each step is done both on a StackSet and on PlainStacks, a slow model that moves entries one by
// one, and same_stacks compares the two after every step. The model therefore defines the expected
// behaviour: a change to a rule of StackSet has to be made there too.
TEST(StackSet, PushOntoFullStackLosesTopEntry) {
  StackSet s(2);
  s.push({1, 0});
  s.push({2, 0});
  s.push({3, 0});
  EXPECT_EQ(s.top(), 2);
  EXPECT_EQ(s.entry(0).re, 3);
  EXPECT_EQ(s.entry(1).re, 2);
  EXPECT_EQ(s.entry(2).re, 1);
}

TEST(StackSet, DropOnAFullStack) {
  struct Case {
    const char* name;
    int stack;
    int top;            // after the drop
    // Before the drop the entries are 3, 2, 1. On stack 0 the 1 moves down and also stays at the
    // top, giving 2, 1, 1; the other stacks put zero there and lower the top to 1.
    double entries[3];  // X first
  } const cases[] = {
      {"stack 0 keeps its top value twice", 0, 2, {2, 1, 1}},
      {"stack 1 clears its top", 1, 1, {2, 1, 0}},
      {"stack 2 clears its top", 2, 1, {2, 1, 0}},
      {"stack 3 clears its top", 3, 1, {2, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StackSet s(2);
    s.set_current(c.stack);
    s.push({1, 0});
    s.push({2, 0});
    s.push({3, 0});
    ASSERT_EQ(s.top(), 2);
    s.drop();
    EXPECT_EQ(s.top(), c.top);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.entry(i).re, c.entries[i]) << "entry " << i;
  }
}

TEST(StackSet, DropWithOnlyXGivesZero) {
  StackSet s(22);
  s.entry(0) = {5, 6};
  // The top cannot go below 0, so X itself is cleared, its imaginary part included.
  s.drop();
  EXPECT_EQ(s.top(), 0);
  EXPECT_EQ(s.entry(0).re, 0);
  EXPECT_EQ(s.entry(0).im, 0);
}

TEST(StackSet, StackMaxIsBroughtIntoRange) {
  // Limits outside 1 to 1022 are moved to the nearest end, not refused.
  EXPECT_EQ(StackSet(-5).stack_max(), 1);
  EXPECT_EQ(StackSet(0).stack_max(), 1);
  EXPECT_EQ(StackSet(1023).stack_max(), 1022);
  EXPECT_EQ(StackSet(22).stack_max(), 22);
}

TEST(StackSet, StacksAreIndependent) {
  StackSet s(5);
  s.push({7, 0});
  // The fourth step asks for stack 4, which must wrap round to stack 0.
  for (int i = 0; i < 4; ++i) s.set_current(s.current() + 1);
  EXPECT_EQ(s.current(), 0);
  EXPECT_EQ(s.entry(0).re, 7);
  s.set_current(2);
  EXPECT_EQ(s.top(), 0);
  EXPECT_EQ(s.entry(0).re, 0);
}

// The stacks as plain arrays, each primitive entry by entry: what the ring must do.
struct PlainStacks {
  // The highest position, not the number of entries: each stack holds stack_max + 1.
  int stack_max;
  int current = 0;
  std::vector<std::vector<Complex>> entries;
  std::vector<int> tops = std::vector<int>(StackCount, 0);

  explicit PlainStacks(int max)
      : stack_max(max),
        entries(StackCount, std::vector<Complex>(static_cast<std::size_t>(max + 1), ZeroValue)) {}
  Complex& at(int i) {
    return entries[static_cast<std::size_t>(current)][static_cast<std::size_t>(i)];
  }
  int& top() { return tops[static_cast<std::size_t>(current)]; }
  void push(Complex v) {
    top() = std::min(top() + 1, stack_max);
    // Runs from the top downwards so that each entry is read before it is overwritten. On a full
    // stack top() has not grown, so the old top value is lost.
    for (int i = top(); i >= 1; --i) at(i) = at(i - 1);
    at(0) = v;
  }
  void drop() {
    const int t = top();
    for (int i = 0; i < t; ++i) at(i) = at(i + 1);
    // Only a full stack 0 skips this, which leaves its top value in place twice. With t at 0 the
    // entry is cleared and the top stays 0.
    if (current != 0 || t < stack_max) {
      at(t) = ZeroValue;
      top() = std::max(t - 1, 0);
    }
  }
  // The old X is not carried round; whatever the caller passes as v goes in at the top.
  void rotate_down(Complex v) {
    for (int i = 0; i < top(); ++i) at(i) = at(i + 1);
    at(top()) = v;
  }
  void rotate_up() {
    const Complex t = at(top());
    for (int i = top(); i >= 1; --i) at(i) = at(i - 1);
    at(0) = t;
  }
};

// Every entry and top of the four stacks, bit for bit, and nothing non-zero from the depth up.
::testing::AssertionResult same_stacks(const StackSet& s, PlainStacks& want) {
  for (int k = 0; k < StackCount; ++k) {
    if (s.top_of(k) != want.tops[static_cast<std::size_t>(k)])
      return ::testing::AssertionFailure() << "stack " << k << " top " << s.top_of(k);
    // Goes on past the top up to stack_max, because entries above it can be written too and must
    // match.
    for (int i = 0; i <= s.stack_max(); ++i) {
      const Complex& w = want.entries[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)];
      if (!same_bits(s.entry_of(k, i), w))
        return ::testing::AssertionFailure() << "stack " << k << " entry " << i;
      // depth_of promises that everything from that position up is zero. The test is by bits, so a
      // -0.0 there counts as non-zero.
      if (i >= s.depth_of(k) && !same_bits(w, ZeroValue))
        return ::testing::AssertionFailure() << "stack " << k << " entry " << i << " past depth";
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(StackSet, TheRingDoesWhatEntryByEntryMovesDo) {
  // Random lifts, drops, rotations and writes, above the top too (as Swap x with stack
  // position does, -0 among them), on all four stacks and full ones; images are taken now
  // and then and one is restored later, and every step is checked against plain arrays.
  for (const int stack_max : {1, 3, 22, 40, 1022}) {
    SCOPED_TRACE(stack_max);
    StackSet s(stack_max);
    PlainStacks want(stack_max);
    // A fixed seed with plain remainders gives the same steps on every platform, so a failing step
    // number can be reproduced.
    std::mt19937 random(static_cast<unsigned>(stack_max));
    struct Kept {
      StackImage image;
      int stack;
      std::vector<Complex> entries;
      int top;
    };
    std::vector<Kept> kept;
    for (int step = 0; step < 6000; ++step) {
      // The step number makes each value unique, so a misplaced entry cannot pass for the right
      // one. Every seventh value has an imaginary -0.0, which == would confuse with 0.
      const Complex v{static_cast<double>(step), step % 7 == 0 ? -0.0 : 0.5};
      const int what = static_cast<int>(random() % 100);
      const int deep = static_cast<int>(random() % static_cast<unsigned>(stack_max + 1));
      // The same primitive on both.
      const auto both = [&](auto&& primitive) {
        primitive(s);
        primitive(want);
      };
      // Lifts outnumber drops 35 to 25, so the stacks tend to grow and the small ones fill up.
      if (what < 35) {
        both([&](auto& stacks) { stacks.push(v); });
      } else if (what < 60) {
        both([](auto& stacks) { stacks.drop(); });
      } else if (what < 66) {
        both([&](auto& stacks) { stacks.rotate_down(v); });
      } else if (what < 72) {
        both([](auto& stacks) { stacks.rotate_up(); });
      } else if (what < 76) {
        // Writes the entry without moving the top.
        s.entry(deep) = v;  // above the top too
        want.at(deep) = v;
      } else if (what < 79) {
        s.entry(deep) = ZeroValue;
        want.at(deep) = ZeroValue;
      } else if (what < 84) {
        s.set_current(static_cast<int>(random() % 4));
        want.current = s.current();
      } else if (what < 85) {
        for (int i = 0; i <= stack_max; ++i) s.entry(i) = ZeroValue;  // Clear stack
        s.set_top(0);
        for (int i = 0; i <= stack_max; ++i) want.at(i) = ZeroValue;
        want.top() = 0;
      } else if (what < 95) {
        const int k = static_cast<int>(random() % 4);
        // The model's entries are copied along with the image, so a later restore shows whether
        // the image was altered by steps taken in between.
        kept.push_back({s.image_of(k), k, want.entries[static_cast<std::size_t>(k)],
                        want.tops[static_cast<std::size_t>(k)]});
        // Beyond 40 the oldest image is destroyed while the stacks and newer images live on, which
        // must not disturb them.
        if (kept.size() > 40) kept.erase(kept.begin());
      } else if (!kept.empty()) {
        const Kept& back = kept[random() % kept.size()];
        // The image goes back to the stack it came from, which need not be the current one, and it
        // stays in kept, so it may be restored again.
        s.restore(back.stack, back.image);
        want.entries[static_cast<std::size_t>(back.stack)] = back.entries;
        want.tops[static_cast<std::size_t>(back.stack)] = back.top;
      }
      // Stops at the first difference, as every later step would build on a wrong state.
      ASSERT_TRUE(same_stacks(s, want)) << "step " << step << " (" << what << ")";
    }
  }
}

}  // namespace
}  // namespace velmor
