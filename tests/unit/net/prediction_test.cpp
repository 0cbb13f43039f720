// What each machine shows of a networked game on a rough network: its own
// turns at the next tick, the others' once their parts arrive, and always a
// game that comes back to the agreed one, computer players included.
#include "net/prediction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "engine/keys.h"
#include "engine/steering.h"
#include "net/state_hash.h"
#include "tests/unit/net/sim_network.h"

namespace zorbicle::test {
namespace {

using net::LocalInput;

struct RoughCase {
  const char* name;
  int machines;
  int players;       // those with no machine of their own play from the computer
  LinkQuality link;  // in 50 ms ticks each way
};

class WhatEachMachineShows : public testing::TestWithParam<RoughCase> {};

TEST_P(WhatEachMachineShows, OwnTurnsAtOnceAndAlwaysTheAgreedGameInTheEnd) {
  const RoughCase& c = GetParam();
  MatchSetup setup{5};
  for (int player = c.machines + 1; player <= c.players; ++player) {
    setup.computers[static_cast<std::size_t>(player - 1)] = Skill::kNormal;
  }
  SimNetwork net(c.machines, setup, c.link, 11);
  for (int i = 0; i < 400 && net.SessionOf(0).Machines() < net.Count(); ++i) net.Step();
  ASSERT_EQ(net.SessionOf(0).Machines(), net.Count());
  for (int i = 0; i < 40; ++i) net.Step();
  net.SessionOf(0).Start();
  const int start = net.Now() + 1;
  bool quiet = false;
  // Each machine steers its own player now and then; the host starts a game
  // and, every 60 ticks, the next round.
  const auto people = [&](int machine, int now) {
    LocalInput input;
    const int since = now - start;
    if (machine == 0 && since < 3) input.keys.Hold(vk::kF2 + c.players - 2);
    if (quiet) return input;
    if (machine == 0 && since % 60 == 30) input.keys.Hold(vk::kSpace);
    const std::uint64_t roll =
        Mix(static_cast<std::uint64_t>(machine), static_cast<std::uint64_t>(now));
    if (roll % 4 == 0) {
      input.events.emplace_back(KeyDown{static_cast<std::int16_t>(SteeringKeyCode(
                                            net::PlayerOf(machine), kHeadings[roll >> 8 & 3])),
                                        0});
    }
    return input;
  };

  // A turn given on one machine, until every other machine shows it.
  struct Travelling {
    int machine, step;
    std::uint32_t tick;
    TickEvent key;
    std::vector<bool> shown;
  };
  std::vector<Travelling> travelling;
  int farthest = 0;
  long long sum = 0, count = 0;
  const auto shownElsewhere = [&](int step) {
    for (Travelling& turn : travelling) {
      for (int n = 0; n < c.machines; ++n) {
        if (turn.shown[static_cast<std::size_t>(n)]) continue;
        const net::Session& there = net.SessionOf(n);
        const net::Frame known = there.KnownFrame(turn.tick);
        const auto& events = known.parts[static_cast<std::size_t>(turn.machine)].events;
        const bool in = there.TicksRun() >= turn.tick ||
                        std::find(events.begin(), events.end(), turn.key) != events.end();
        if (!in || net.Machine(n).prediction.ShownTick() < turn.tick) continue;
        turn.shown[static_cast<std::size_t>(n)] = true;
        farthest = std::max(farthest, step - turn.step + 1);
        sum += step - turn.step + 1;
        ++count;
      }
    }
    std::erase_if(travelling, [](const Travelling& turn) {
      return std::all_of(turn.shown.begin(), turn.shown.end(), [](bool b) { return b; });
    });
  };

  int ownTurns = 0, shownAtOnce = 0;
  for (int step = 0; step < 1200; ++step) {
    std::vector<std::uint32_t> before;
    for (int m = 0; m < c.machines; ++m) before.push_back(net.SessionOf(m).TicksRun());
    const int now = net.Now() + 1;
    net.Step(people);
    for (int m = 0; m < c.machines; ++m) {
      const LocalInput given = people(m, now);
      if (given.events.empty() ||
          net.SessionOf(m).TicksRun() == before[static_cast<std::size_t>(m)])
        continue;  // nothing steered, or the machine waited for the others this tick
      ++ownTurns;
      // The tick the key went into, the newest this machine has given its
      // part of: the screen has shown it.
      const net::Session& session = net.SessionOf(m);
      for (std::uint32_t tick = session.LastOwnTick(); tick > session.TicksRun(); --tick) {
        const net::Frame known = session.KnownFrame(tick);
        const std::vector<TickEvent>& events = known.parts[static_cast<std::size_t>(m)].events;
        if (std::find(events.begin(), events.end(), given.events.front()) == events.end()) continue;
        if (net.Machine(m).prediction.ShownTick() >= tick) ++shownAtOnce;
        std::vector<bool> shown(static_cast<std::size_t>(c.machines), false);
        shown[static_cast<std::size_t>(m)] = true;
        travelling.push_back({m, step, tick, given.events.front(), std::move(shown)});
        break;
      }
    }
    shownElsewhere(step);
  }
  // What the closing figures quote: ticks from a key to another machine's screen.
  std::cout << c.name << ": a turn shows on its own screen at the next tick, on the others' after "
            << (count > 0 ? static_cast<double>(sum) / static_cast<double>(count) : 0.0)
            << " ticks on average, at most " << farthest << "\n";
  EXPECT_GT(ownTurns, 300);
  EXPECT_EQ(shownAtOnce, ownTurns) << "a turn on this keyboard did not show at the next tick";

  // The keyboards fall quiet: once every part is in, what each machine shows
  // is the agreed game, carried on through ticks nobody steered in.
  quiet = true;
  for (int step = 0; step < 40; ++step) net.Step(people);
  const std::vector<GameTick>& agreed = net.Machine(0).recorded;
  int replays = 0;
  for (int m = 0; m < c.machines; ++m) {
    SCOPED_TRACE("machine " + std::to_string(m));
    const net::Prediction& prediction = net.Machine(m).prediction;
    Match replayed(setup);
    net::Frame quietFrame;
    quietFrame.parts.resize(static_cast<std::size_t>(c.machines));
    for (std::uint32_t tick = 0; tick < prediction.ShownTick(); ++tick) {
      replayed.Tick(tick < agreed.size() ? agreed[tick] : net::Merge(quietFrame, replayed.Seats()));
    }
    EXPECT_EQ(net::StateHash(*prediction.Shown()), net::StateHash(replayed));
    replays += prediction.Replays();
  }
  EXPECT_GT(replays, 0) << "the others' turns never had ticks played again";
}

INSTANTIATE_TEST_SUITE_P(
    Rough, WhatEachMachineShows,
    testing::Values(RoughCase{"two_near", 2, 2, {0, 0, 0.02, 0.05}},
                    RoughCase{"two_rtt_100_to_200_ms", 2, 2, {1, 1, 0.02, 0.05}},
                    RoughCase{"four_rtt_200_to_300_ms", 4, 4, {2, 1, 0.02, 0.05}},
                    RoughCase{"three_and_the_computer", 3, 4, {2, 1, 0.02, 0.05}}),
    [](const testing::TestParamInfo<RoughCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorbicle::test
