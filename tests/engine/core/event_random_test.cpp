// Events with (object, member function) listeners, and the seeded random generator.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/random.h"

namespace {

// Exercises events whose listeners are an object paired with a member function, and then the
// random generator's repeatability and bounds. Listener objects record what they receive, with
// negated values marking the handler that removes itself, so one vector shows both who was called
// and in which order. The random tests share one process-wide gameplay sequence, which is why they
// seed it before drawing. The last one shows that effects draw from a separate sequence.
struct Listener {
  engine::Event<int>* event = nullptr;
  std::vector<int> seen;
  void OnValue(int v) { seen.push_back(v); }
  void OnceThenLeave(int v) {
    // Leaves while the event is still calling its listeners, so Raise has to cope with its list
    // changing under it.
    event->Remove<&Listener::OnceThenLeave>(this);
    seen.push_back(-v);
  }
};

TEST(Event, ListenersByPairAndRemovingWhileRaising) {
  engine::Event<int> ev;
  Listener a, b;
  a.event = b.event = &ev;
  ev.Add<&Listener::OnValue>(&a);
  ev.Add<&Listener::OnValue>(&a);  // the same pair is one listener
  ev.Add<&Listener::OnceThenLeave>(&b);
  ev.Add<&Listener::OnValue>(&b);
  EXPECT_EQ(ev.Count(), 3u);
  ev.Raise(1);
  ev.Raise(2);
  EXPECT_EQ(a.seen, (std::vector<int>{1, 2}));
  // Raise(1) reaches b twice, giving -1 and then 1 in the order added; the removal must not make
  // Raise skip OnValue, which comes next. Raise(2) then finds OnValue alone.
  EXPECT_EQ(b.seen, (std::vector<int>{-1, 1, 2}));
  ev.Remove<&Listener::OnValue>(&a);
  ev.Raise(3);
  EXPECT_EQ(a.seen.size(), 2u);
  EXPECT_EQ(ev.Count(), 1u);
}

TEST(Random, SeededSequencesRepeat) {
  engine::Random::Seed(42);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(engine::Random::Range(0, 1000));
  engine::Random::Seed(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(engine::Random::Range(0, 1000), first[static_cast<size_t>(i)]);
}

TEST(Random, RangesKeepTheirEnds) {
  engine::Random::Seed(7);
  std::map<int, int> counts;
  for (int i = 0; i < 6000; ++i) {
    int v = engine::Random::Range(-2, 4);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 4) << "the top of an integer range is exclusive";
    ++counts[v];
  }
  // Six distinct values prove that both -2 and 3 are reached, not just that nothing falls outside.
  EXPECT_EQ(counts.size(), 6u);
  // 6000 draws over 6 values average 1000 each, so 800 leaves room for chance, and the fixed seed
  // keeps the outcome the same on each run.
  for (auto [value, n] : counts) EXPECT_GT(n, 800) << value;  // roughly uniform

  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  // An empty or reversed range gives back its first argument.
  EXPECT_EQ(engine::Random::Range(5, 3), 5);
  for (int i = 0; i < 1000; ++i) {
    float f = engine::Random::Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    // Unlike the integer form, the float form may return its top.
    ASSERT_LE(f, 2.5f);
  }
  EXPECT_EQ(engine::Random::Range(3.0f, 3.0f), 3.0f);

  const int items[] = {10, 20, 30};
  std::map<int, int> picked;
  for (int i = 0; i < 300; ++i) ++picked[engine::Random::Choice(std::span<const int>(items))];
  EXPECT_EQ(picked.size(), 3u);
}

}  // namespace

namespace {

TEST(Random, EffectsDrawsLeaveGameplayAlone) {
  engine::Random::Seed(99);
  // A range this wide makes an accidental match after a disturbed sequence very unlikely.
  const int a = engine::Random::Range(0, 1 << 30);
  engine::Random::Seed(99);
  for (int i = 0; i < 1000; ++i) engine::Random::Effects().Value();  // a burst of particles
  EXPECT_EQ(engine::Random::Range(0, 1 << 30), a);
}

}  // namespace
