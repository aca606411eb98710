// Factorial, permutations, combinations, the random generator, pi and the notice keys.
#include "support/operation_fixture.h"

#include <cstdint>
#include <vector>

#include "ops/combinatorics.h"
#include "ops/random_numbers.h"
#include "state/error_codes.h"

namespace velmor::testing {
namespace {

using CombinatoricsTest = OperationTest;

// Conversion drops the fraction toward zero and clamps to -32768..32767, so 32767.9 and 40000 both
// give 32767. Infinities land on the matching end, and NaN, which has no nearer end, gives 0; a
// bare C++ cast of either would be undefined.
TEST(ToInt16, TruncatesAndSaturates) {
  struct Row {
    double in;
    std::int16_t out;
  };
  const Row rows[] = {
      {3.9, 3},         {-2.5, -2},         {-0.5, 0},      {0.0, 0},
      {32767.9, 32767}, {-32768.9, -32768}, {40000, 32767}, {-40000, -32768},
      {NaN, 0},         {Inf, 32767},       {-Inf, -32768}, {1e300, 32767},
  };
  for (const Row& r : rows) EXPECT_EQ(to_int16(r.in), r.out) << r.in;
}

// Zero and negative n give the empty product, 1. 170 is the largest n whose factorial fits a
// double. The wanted 7.257415615308004e+306 differs from the true 170! in its last digits because
// it carries the rounding of the running product, so a change in the order of multiplication can
// break the bit comparison.
TEST_F(CombinatoricsTest, FactorialProductAndCap) {
  struct Row {
    std::int16_t n;
    double want;
    int error;
  };
  const Row rows[] = {
      {0, 1, 0},
      {-3, 1, 0},
      {-32768, 1, 0},
      {1, 1, 0},
      {5, 120, 0},
      {20, 2432902008176640000.0, 0},
      {170, 7.257415615308004e+306, 0},
      // Capped: 170! is computed, the code says it is not the answer.
      {171, 7.257415615308004e+306, Overflow},
      {32767, 7.257415615308004e+306, Overflow},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    // Cleared for each row so that a code left by an earlier call cannot be taken for this one's.
    calc->run.error_code = 0;
    EXPECT_EQ(bits(factorial(calc->run, r.n)), bits(r.want));
    EXPECT_EQ(calc->run.error_code, r.error);
  }
}

// Arguments are truncated before their factorials are taken: 3.9! is 3! = 6. When X exceeds Y the
// difference is negative and its factorial is 1, so 5 P 7 gives 5!/1 = 120 and 5 c 7 gives
// 120/5040 = 0.0238. Whole factorials are formed before dividing, so 200 P 2 overflows although
// 200 * 199 = 39800 would fit.
TEST_F(CombinatoricsTest, ActivePartOperations) {
  struct Case {
    const char* name;
    OperationFn fn;
    // Picks the part of X and Y that is worked on, while the other part of X passes through. With
    // (1,2) in X and (9,5) in Y, the imaginary P takes 5!/3! = 20 and gives (1,20).
    bool imaginary;
    Complex y;
    Complex x;
    Complex want;  // compared only when no error is expected: the key then shows the old X
    int error;
  };
  const Case cases[] = {
      {"5!", factorial_x, false, {}, {5, 7}, {120, 7}, 0},
      {"3.9!", factorial_x, false, {}, {3.9, 0}, {6, 0}, 0},
      {"-3!", factorial_x, false, {}, {-3, 0}, {1, 0}, 0},
      {"NaN!", factorial_x, false, {}, {NaN, 0}, {1, 0}, 0},
      {"171!", factorial_x, false, {}, {171, 0}, {}, Overflow},
      {"(3,4)! imaginary", factorial_x, true, {}, {3, 4}, {3, 24}, 0},
      {"5 P 2", permutations, false, {5, 0}, {2, 0}, {20, 0}, 0},
      {"5 c 2", combinations, false, {5, 0}, {2, 0}, {10, 0}, 0},
      // Y - X = 2.8 is truncated after subtracting: 5!/2!, not 5!/3!.
      {"5.5 P 2.7", permutations, false, {5.5, 0}, {2.7, 0}, {60, 0}, 0},
      {"5.5 c 2.7", combinations, false, {5.5, 0}, {2.7, 0}, {30, 0}, 0},
      {"5 P 7", permutations, false, {5, 0}, {7, 0}, {120, 0}, 0},
      {"5 c 7", combinations, false, {5, 0}, {7, 0}, {0.023809523809523808, 0}, 0},
      {"200 P 2", permutations, false, {200, 0}, {2, 0}, {}, Overflow},
      {"200 c 199", combinations, false, {200, 0}, {199, 0}, {}, Overflow},
      {"P imaginary", permutations, true, {9, 5}, {1, 2}, {1, 20}, 0},
      {"c imaginary", combinations, true, {9, 5}, {1, 2}, {1, 10}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calc->run.imaginary_mode = c.imaginary;
    const Outcome out = run(c.fn, c.x, c.y);
    if (c.error == 0) {
      EXPECT_EQ(bits(out.x.re), bits(c.want.re)) << out.x.re;
      EXPECT_EQ(bits(out.x.im), bits(c.want.im)) << out.x.im;
    }
    EXPECT_EQ(out.error, c.error);
  }
}

TEST_F(CombinatoricsTest, DescriptionsAndStackMoves) {
  // Descriptions are padded with blanks to 15 characters, the width the key tests read back from
  // the screen. Drop marks the two operations that use up Y.
  const DescriptionRow rows[] = {
      {factorial_x, "Factorial      ", StackMove::Keep},
      {permutations, "Permutations   ", StackMove::Drop},
      {combinations, "Combinations   ", StackMove::Drop},
      {random_number, "Random number  ", StackMove::Keep},
      {round_x, "Round x        ", StackMove::Keep},
      {push_pi, "Pi             ", StackMove::Keep},
  };
  expect_descriptions(rows, {2, 0}, {5, 0});
  // An overflowing permutation still consumes Y.
  EXPECT_EQ(run(permutations, {1, 0}, {300, 0}).move, StackMove::Drop);
}

TEST_F(CombinatoricsTest, RoundAndPiTouchOnlyWhatTheyShould) {
  const Outcome round = run(round_x, {2.75, -1.5}, {});
  EXPECT_EQ(round.x.re, 2.75);
  EXPECT_EQ(round.x.im, -1.5);

  // push_pi writes just the active part: (3,4) becomes (pi,4) here and (3,pi) in imaginary mode.
  // The lift of the old X comes with the key press and is tested in KeyPiLiftsX.
  const Outcome real_pi = run(push_pi, {3, 4}, {});
  EXPECT_EQ(bits(real_pi.x.re), bits(3.141592653589793));
  EXPECT_EQ(real_pi.x.im, 4);
  calc->run.imaginary_mode = true;
  const Outcome imaginary_pi = run(push_pi, {3, 4}, {});
  EXPECT_EQ(imaginary_pi.x.re, 3);
  EXPECT_EQ(bits(imaginary_pi.x.im), bits(3.141592653589793));
}

// The generator as its recurrence reads, in 64-bit arithmetic reduced by hand.
std::vector<int> expected_randoms(std::uint64_t state, int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) {
    // The state stays below 2^32 and the multiplier is below 2^31, so the product fits in 64 bits
    // and the remainder is exact.
    state = (state * 1103515245ull + 12345ull) % 4294967296ull;
    // The result is bits 16 to 30 of the state, a value from 0 to 32767. From seed 1 the state
    // becomes 1103527590, which gives 16838; from seed 0 it becomes 12345, which gives 0.
    out.push_back(static_cast<int>((state / 65536) % 32768));
  }
  return out;
}

TEST_F(CombinatoricsTest, RandomFollowsTheGeneratorAndClearsTheImaginaryPart) {
  for (std::uint32_t seed : {0u, 1u, 0xFFFFu, 0xDEADBEEFu}) {
    SCOPED_TRACE(seed);
    calc->random_state = seed;
    const std::vector<int> want = expected_randoms(seed, 4);
    // The state is set once per seed, so each call must advance it by exactly one step for all
    // four values to match. The incoming imaginary 9 has to become +0; comparing bits rejects -0.
    for (int v : want) {
      const Outcome out = run(random_number, {7, 9}, {});
      EXPECT_EQ(out.x.re, v);
      EXPECT_EQ(bits(out.x.im), bits(0.0));
    }
  }
}

TEST_F(CombinatoricsTest, SeedTakesTheLowSixteenBitsOfTheTime) {
  // 0x12345678 leaves 0x5678, 0xFFFF is kept whole and 0x10000 wraps to 0.
  const std::int64_t times[] = {0, 0x12345678, 1767225600, 0xFFFF, 0x10000};
  for (std::int64_t t : times) {
    seed_random(calc->random_state, t);
    EXPECT_EQ(calc->random_state, static_cast<std::uint32_t>(t % 65536)) << t;
  }
}

TEST_F(CombinatoricsTest, StartUpSeedsFromTheClock) {
  // The fixture's clock stands at 1767225600 seconds; its low 16 bits seed the generator.
  const std::vector<int> want = expected_randoms(1767225600 % 65536, 2);
  // Nothing in this test sets the state, so the first r shows what start-up left there: seed
  // 47360, the remainder of the clock's seconds.
  press('r');
  EXPECT_EQ(X().re, want[0]);
  press('r');
  EXPECT_EQ(X().re, want[1]);
  EXPECT_EQ(top(), 0);  // r overwrites X, it does not lift
}

TEST_F(CombinatoricsTest, KeyFactorialOverflowKeepsX) {
  type("171");
  // Enter is queued before '!' because the overflow waits for a key inside the press. The empty
  // queue at the end shows that the wait took it.
  queue(keys::Enter);
  press('!');
  EXPECT_EQ(calc->run.error_code, Overflow);
  EXPECT_EQ(X().re, 171);
  EXPECT_EQ(platform.keys_left(), 0u);
}

TEST_F(CombinatoricsTest, KeyPermutationOverflowDropsY) {
  type("200");
  press(keys::Enter);
  type("2");
  // Enter again answers the wait after the error. The failed result is not stored, so X stays 2,
  // but the 200 in Y is still consumed.
  queue(keys::Enter);
  press('P');
  EXPECT_EQ(X().re, 2);
  EXPECT_EQ(Y().re, 0);
  EXPECT_EQ(top(), 1);
}

TEST_F(CombinatoricsTest, KeyPiLiftsX) {
  type("3");
  press('p');
  EXPECT_EQ(bits(X().re), bits(3.141592653589793));
  EXPECT_EQ(Y().re, 3);
}

TEST_F(CombinatoricsTest, NoticeKeysWaitForAKeyAndLeaveX) {
  type("42");
  press('R');
  // Y and ; wait for a key inside the press, so an Enter has to be queued ahead of each.
  queue(keys::Enter);
  press('Y');  // no description of its own: "Round x" stays
  EXPECT_EQ(platform.keys_left(), 0u);
  EXPECT_EQ(X().re, 42);
  EXPECT_EQ(screen_text(17, 46, 15), "Round x        ");
  queue(keys::Enter);
  press(';');
  EXPECT_EQ(platform.keys_left(), 0u);
  EXPECT_EQ(X().re, 42);
  EXPECT_EQ(screen_text(17, 46, 15), "Integrate      ");
}

}  // namespace
}  // namespace velmor::testing
