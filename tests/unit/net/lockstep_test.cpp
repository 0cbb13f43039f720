// Networked games in one process: machines on a simulated network play the
// same game tick for tick, whatever the network does to their packets;
// strangers and broken packets change nothing; a machine that leaves hands
// its player to the computer and the others go on; a host that leaves ends
// the game; games that differ stop.
#include "net/lockstep.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/keys.h"
#include "engine/steering.h"
#include "net/state_hash.h"
#include "tests/unit/net/sim_network.h"

namespace zorbicle::test {
namespace {

using net::LocalInput;
using net::SessionState;

// People at their keyboards: each steers now and then with its own player's
// keys (and, by mistake, another's), the host picks a game for every machine
// and starts the next round with SPACE; a joiner pauses once and resumes.
class Players {
 public:
  explicit Players(int machines) : machines_(machines) {}
  int startedAt = -1;

  LocalInput operator()(int machine, int now) const {
    LocalInput input;
    if (startedAt < 0) return input;
    const int since = now - startedAt;
    const std::uint64_t roll =
        Mix(static_cast<std::uint64_t>(machine), static_cast<std::uint64_t>(now));
    if (machine == 0 && since < 3) input.keys.Hold(vk::kF2 + machines_ - 2);
    if (machine == 0 && since % 60 == 30) input.keys.Hold(vk::kSpace);
    if (machine == machines_ - 1 && since % 97 == 50) input.keys.Hold(vk::kP);
    if (roll % 5 == 0) {
      const int player =
          roll % 7 == 0 ? static_cast<int>((roll >> 20) % kMaxPlayers) + 1 : machine + 1;
      const Heading heading = kHeadings[roll >> 8 & 3];
      input.events.emplace_back(
          KeyDown{static_cast<std::int16_t>(SteeringKeyCode(player, heading)), 0});
    }
    return input;
  }

 private:
  int machines_;
};

// Lets every joiner in, then the host starts.
void Gather(SimNetwork& net, Players& players) {
  for (int i = 0; i < 400 && net.SessionOf(0).Machines() < net.Count(); ++i) net.Step();
  ASSERT_EQ(net.SessionOf(0).Machines(), net.Count()) << "not every machine got in";
  for (int i = 0; i < 40; ++i) net.Step();  // the welcome's count reaches every joiner
  net.SessionOf(0).Start();
  players.startedAt = net.Now() + 1;
}

void Play(SimNetwork& net, const Players& players, int steps) {
  for (int i = 0; i < steps; ++i) net.Step(players);
}

std::string Told(SimNetwork& net, int m) { return net.Machine(m).told.str(); }

struct NetworkCase {
  const char* name;
  int machines;
  LinkQuality link;
};

class SameGameOnEveryMachine : public testing::TestWithParam<NetworkCase> {};

TEST_P(SameGameOnEveryMachine, TranscriptsAndRecordingsAgree) {
  const NetworkCase& c = GetParam();
  SimNetwork net(c.machines, MatchSetup{42}, c.link, 7);
  Players players(c.machines);
  Gather(net, players);
  Play(net, players, 1500);

  const std::string host = Told(net, 0);
  ASSERT_NE(host.find("round 2 starts, " + std::to_string(c.machines) + " players"),
            std::string::npos)
      << "the game hardly went on:\n"
      << host;
  EXPECT_NE(host.find("paused"), std::string::npos) << "the joiner's P never reached the game";
  const std::uint32_t hostTicks = net.SessionOf(0).TicksRun();
  EXPECT_GT(hostTicks, 1000u) << "the game stalled too often";
  for (int m = 0; m < c.machines; ++m) {
    SCOPED_TRACE("machine " + std::to_string(m));
    ASSERT_EQ(net.SessionOf(m).State(), SessionState::kPlaying) << net.SessionOf(m).EndMessage();
    // Machines may be a tick or two apart: compare what both have run.
    const std::size_t common =
        std::min(net.Machine(m).recorded.size(), net.Machine(0).recorded.size());
    ASSERT_GT(common, 1000u);  // the game went on
    EXPECT_TRUE(std::equal(net.Machine(0).recorded.begin(),
                           net.Machine(0).recorded.begin() + static_cast<long>(common),
                           net.Machine(m).recorded.begin()))
        << "the recordings differ";
    const std::string told = Told(net, m);
    const std::size_t shorter = std::min(told.size(), host.size());
    const std::size_t lastLine = host.rfind('\n', shorter == 0 ? 0 : shorter - 1);
    EXPECT_EQ(told.substr(0, lastLine), host.substr(0, lastLine));
    // Nobody steers another's player.
    for (const GameTick& tick : net.Machine(m).recorded) {
      for (const TickEvent& event : tick.events) {
        if (std::holds_alternative<KeyDown>(event)) {
          EXPECT_LE(FindSteeringKey(std::get<KeyDown>(event).KeyCode)->Player, c.machines);
        }
      }
    }
  }
  const net::SessionStats& stats = net.SessionOf(c.machines - 1).Stats();
  std::cout << c.name << ": joiner sent "
            << stats.bytesSent * 20 / static_cast<std::uint64_t>(net.Now())
            << " bytes/s, host sent "
            << net.SessionOf(0).Stats().bytesSent * 20 / static_cast<std::uint64_t>(net.Now())
            << " bytes/s, longest stall " << stats.longestStall
            << " ticks, own turns on screen within " << stats.longestOwnShown
            << " ticks, agreed within " << stats.longestDelay << " ticks, input delay "
            << net.SessionOf(0).InputDelay() << " ticks\n";
}

INSTANTIATE_TEST_SUITE_P(Lockstep, SameGameOnEveryMachine,
                         testing::Values(NetworkCase{"two_clean", 2, {}},
                                         NetworkCase{"two_rough", 2, {1, 1, 0.02, 0.05}},
                                         NetworkCase{"four_rough", 4, {1, 1, 0.02, 0.05}}),
                         [](const testing::TestParamInfo<NetworkCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(Lockstep, TheHostChoosesAnInputDelayThatCoversTheRoundTrip) {
  int shorter = 0;
  for (const int ticksEachWay : {0, 1, 2, 3}) {
    SCOPED_TRACE(std::to_string(ticksEachWay) + " ticks each way");
    SimNetwork net(2, MatchSetup{8}, {ticksEachWay, 0, 0, 0}, 2);
    Players players(2);
    Gather(net, players);
    Play(net, players, 100);
    const int delay = net.SessionOf(0).InputDelay();
    EXPECT_EQ(net.SessionOf(1).InputDelay(), delay);
    EXPECT_GT(delay, shorter) << "a longer way, and no longer a delay";
    shorter = delay;
    // Once under way (a joiner waits a little at the start), nobody waits.
    const int hostStalls = net.SessionOf(0).Stats().stalls;
    const int joinerStalls = net.SessionOf(1).Stats().stalls;
    Play(net, players, 300);
    EXPECT_EQ(net.SessionOf(0).Stats().stalls, hostStalls);
    EXPECT_EQ(net.SessionOf(1).Stats().stalls, joinerStalls);
  }
  EXPECT_LE(shorter, net::kMostInputDelay);
}

TEST(Lockstep, PartsHoldOnlyWhatTheirMachineMayGive) {
  LocalInput input;
  for (const int key :
       {vk::kF2, vk::kF3, vk::kF4, vk::kF12, vk::kSpace, vk::kP, vk::kQ, vk::kZ, vk::kX}) {
    input.keys.Hold(key);
  }
  input.events = {KeyDown{vk::kW, 0}, KeyDown{vk::kI, 1}, SeatToggle{3}, LogoPress{2, 3},
                  KeyDown{vk::kUp, 9}};

  const net::Part host = net::OwnPart(0, input);
  const net::Part joiner = net::OwnPart(2, input);
  EXPECT_EQ(host.events, (std::vector<TickEvent>{KeyDown{vk::kW, 0}, SeatToggle{3}}));
  EXPECT_EQ(joiner.events, (std::vector<TickEvent>{KeyDown{vk::kUp, 1}}));
  for (const int key : {vk::kF2, vk::kF3, vk::kF4, vk::kF12}) {
    EXPECT_TRUE(host.keys.KeyIsDown(key));
    EXPECT_FALSE(joiner.keys.KeyIsDown(key)) << key;
  }
  for (const int key : {vk::kQ, vk::kZ, vk::kX})
    EXPECT_FALSE(host.keys.KeyIsDown(key)) << "the chord is no one else's";
  EXPECT_TRUE(joiner.keys.KeyIsDown(vk::kSpace) && joiner.keys.KeyIsDown(vk::kP));
  EXPECT_TRUE(net::MayGive(2, joiner));
  EXPECT_FALSE(net::MayGive(1, joiner));
  EXPECT_FALSE(net::MayGive(2, host));
}

TEST(Lockstep, OneMachineLosingTheFocusPausesNoOne) {
  net::Frame frame;
  frame.parts.resize(2);
  EXPECT_TRUE(net::Merge(frame, ComputerSeats(0)).foreground);
}

std::string Hello(std::uint32_t code, std::uint8_t version = net::kProtocolVersion) {
  return net::Encode({version, code, net::Hello{}});
}

TEST(Lockstep, BadPacketsAreRefusedAndChangeNothing) {
  const LinkQuality link{1, 1, 0, 0};
  SimNetwork clean(2, MatchSetup{5}, link, 3);
  SimNetwork attacked(2, MatchSetup{5}, link, 3);
  Players players(2);
  Players same(2);
  Gather(clean, players);
  Gather(attacked, same);

  const std::string parts =
      net::Encode({net::kProtocolVersion, SimNetwork::kCode,
                   net::Parts{0, {}, 1, {net::Part{{KeyDown{vk::kW, 0}}, {}}}}});
  struct Attack {
    net::PeerId from;
    std::string bytes;
    std::optional<net::RefuseReason> answer;
  };
  const std::vector<Attack> attacks{
      {90, "", std::nullopt},
      {90, "ZN\x01", std::nullopt},
      {90, std::string(20000, 'Z'), std::nullopt},
      {90, Hello(SimNetwork::kCode).substr(0, 5), std::nullopt},
      {91, Hello(SimNetwork::kCode + 1), net::RefuseReason::kWrongCode},
      {92, Hello(SimNetwork::kCode, net::kProtocolVersion + 1), net::RefuseReason::kWrongVersion},
      {93, Hello(SimNetwork::kCode), net::RefuseReason::kStarted},
      {94, parts, std::nullopt},                             // a stranger's parts
      {1, parts, std::nullopt},                              // the joiner steering player 1
      {1, parts.substr(0, parts.size() - 1), std::nullopt},  // cut short
      {1, parts + "x", std::nullopt},                        // run on
  };
  for (int i = 0; i < 600; ++i) {
    clean.Step(players);
    if (i % 50 == 10) {
      for (const Attack& attack : attacks) attacked.Inject(attack.from, attack.bytes);
    }
    attacked.Step(same);
  }
  EXPECT_EQ(Told(attacked, 0), Told(clean, 0));
  EXPECT_EQ(Told(attacked, 1), Told(clean, 1));
  EXPECT_EQ(attacked.SessionOf(0).State(), SessionState::kPlaying);
  for (const Attack& attack : attacks) {
    if (!attack.answer) continue;
    const auto answered =
        std::find_if(attacked.ToStrangers().begin(), attacked.ToStrangers().end(),
                     [&](const net::Outgoing& out) { return out.peer == attack.from; });
    ASSERT_NE(answered, attacked.ToStrangers().end()) << "peer " << attack.from << " had no answer";
    std::string error;
    const auto refusal = net::Decode(answered->bytes, error);
    ASSERT_TRUE(refusal && std::holds_alternative<net::Refuse>(refusal->body));
    EXPECT_EQ(std::get<net::Refuse>(refusal->body).reason, *attack.answer);
  }
  // Told once each, however many times they came.
  const std::vector<std::string>& notices = attacked.Machine(0).notices;
  EXPECT_EQ(std::count_if(notices.begin(), notices.end(),
                          [](const std::string& line) {
                            return line.find("peer 91: a wrong join code") != std::string::npos;
                          }),
            1);
}

TEST(Lockstep, AFifthMachineIsTurnedAway) {
  net::Session host = net::Session::Host(SimNetwork::kCode, MatchSetup{});
  for (net::PeerId peer = 1; peer <= 4; ++peer) host.Receive(peer, Hello(SimNetwork::kCode));
  EXPECT_EQ(host.Machines(), 4);
  const std::vector<net::Outgoing> sent = host.TakeOutgoing();
  ASSERT_FALSE(sent.empty());
  std::string error;
  const auto refusal = net::Decode(sent.back().bytes, error);
  ASSERT_TRUE(refusal && std::holds_alternative<net::Refuse>(refusal->body));
  EXPECT_EQ(sent.back().peer, 4);
  EXPECT_EQ(std::get<net::Refuse>(refusal->body).reason, net::RefuseReason::kFull);
}

TEST(Lockstep, AMachineThatLeavesHandsItsPlayerToTheComputerAndTheOthersGoOn) {
  SimNetwork net(3, MatchSetup{9}, {1, 1, 0.02, 0}, 11);
  Players players(3);
  Gather(net, players);
  Play(net, players, 300);
  net.Machine(2).running = false;
  const std::uint32_t leftAt = net.SessionOf(0).TicksRun();
  Play(net, players, 600);

  for (const int m : {0, 1}) {
    SCOPED_TRACE("machine " + std::to_string(m));
    EXPECT_EQ(net.SessionOf(m).State(), SessionState::kPlaying);
    EXPECT_GT(net.SessionOf(m).TicksRun(), leftAt + 500) << "the game did not go on";
    ASSERT_TRUE(net.Machine(m).match->Seats().IsComputer(3));
    const std::vector<GameTick>& ticks = net.Machine(m).recorded;
    const auto handed = std::find_if(ticks.begin() + leftAt, ticks.end(), [](const GameTick& tick) {
      return std::find(tick.events.begin(), tick.events.end(), TickEvent{SeatToggle{3}}) !=
             tick.events.end();
    });
    ASSERT_NE(handed, ticks.end());
    EXPECT_LE(handed - ticks.begin() - static_cast<long>(leftAt), 20)
        << "the player waited too long for the computer";
    const std::vector<std::string>& notices = net.Machine(m).notices;
    EXPECT_NE(
        std::find(notices.begin(), notices.end(), "player 3 left: the computer steers player 3"),
        notices.end());
  }
  const std::size_t common = std::min(Told(net, 0).size(), Told(net, 1).size());
  EXPECT_EQ(Told(net, 0).substr(0, Told(net, 0).rfind('\n', common - 1)),
            Told(net, 1).substr(0, Told(net, 0).rfind('\n', common - 1)));

  // The other joiner goes too, and the host, alone, closes its window: it
  // plays out what it sent and gets away.
  net.Machine(1).running = false;
  Play(net, players, 40);
  SimMachine& host = net.Machine(0);
  net.SessionOf(0).Leave(host.match.get(), [&host](const GameTick& tick, const MatchReport&) {
    host.recorded.push_back(tick);
  });
  EXPECT_EQ(net.SessionOf(0).State(), SessionState::kEnded);
}

TEST(Lockstep, TheHostLeavingEndsTheGameOnEveryMachine) {
  for (const bool sayingGoodbye : {true, false}) {
    SCOPED_TRACE(sayingGoodbye ? "host left" : "host vanished");
    SimNetwork net(3, MatchSetup{3}, {1, 0, 0, 0}, 5);
    Players players(3);
    Gather(net, players);
    Play(net, players, 100);
    if (sayingGoodbye) {
      SimMachine& host = net.Machine(0);
      net.SessionOf(0).Leave(host.match.get(), [&host](const GameTick& tick, const MatchReport&) {
        host.recorded.push_back(tick);
      });
      for (net::Outgoing& out : net.SessionOf(0).TakeOutgoing()) {
        net.SessionOf(out.peer).Receive(0, out.bytes);
      }
    }
    net.Machine(0).running = false;
    Play(net, players, 60);
    for (const int m : {1, 2}) {
      EXPECT_EQ(net.SessionOf(m).State(), SessionState::kEnded);
      EXPECT_NE(net.SessionOf(m).EndMessage().find("host"), std::string::npos)
          << net.SessionOf(m).EndMessage();
      // Told in time, every machine's game ends on the host's last tick.
      if (sayingGoodbye) {
        EXPECT_TRUE(net.Machine(m).recorded == net.Machine(0).recorded)
            << net.Machine(m).recorded.size() << " ticks run here, "
            << net.Machine(0).recorded.size() << " on the host";
      }
    }
  }
}

TEST(Lockstep, GamesThatDifferStopWithAMessage) {
  SimNetwork net(2, MatchSetup{4}, {1, 0, 0, 0}, 6);
  Players players(2);
  Gather(net, players);
  Play(net, players, 50);
  // A tick the other machine never ran.
  net.Machine(1).match->Tick({});
  Play(net, players, 20);
  for (const int m : {0, 1}) {
    EXPECT_EQ(net.SessionOf(m).State(), SessionState::kEnded);
    EXPECT_NE(net.SessionOf(m).EndMessage().find("differ"), std::string::npos)
        << net.SessionOf(m).EndMessage();
  }
}

TEST(Lockstep, AJoinerTurnedAwaySaysWhy) {
  net::Session joiner = net::Session::Join(1);
  joiner.Step({}, nullptr);
  // The refusal comes with the host's code, not the wrong one asked with.
  joiner.Receive(
      0, net::Encode({net::kProtocolVersion, 2, net::Refuse{net::RefuseReason::kWrongCode}}));
  EXPECT_EQ(joiner.State(), SessionState::kEnded);
  EXPECT_NE(joiner.EndMessage().find("join code"), std::string::npos);
}

}  // namespace
}  // namespace zorbicle::test
