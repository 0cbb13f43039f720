// Machines of one networked game in one process: each a lockstep session, a
// match and a transcript, joined by a simulated network that delays, loses,
// duplicates and reorders packets as asked, all from one seed. Every machine
// steps once per 50 ms tick, as the window's loop steps it.
#pragma once

#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/transcript.h"
#include "net/lockstep.h"
#include "net/prediction.h"

namespace zorbicle::test {

// A well-stirred number from two: what a machine's person does at a tick.
inline std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
  std::uint64_t x = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull);
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ull;
  return x ^ x >> 29;
}

// How the network between any two machines behaves.
struct LinkQuality {
  int delay = 0;   // ticks a packet takes at least
  int jitter = 0;  // up to this many more, so later packets overtake earlier ones
  double loss = 0;
  double duplicates = 0;
};

struct SimMachine {
  std::optional<net::Session> session;
  std::unique_ptr<Match> match;
  std::ostringstream told;
  std::unique_ptr<Transcript> transcript;
  std::vector<GameTick> recorded;  // what its recording would hold
  std::vector<std::string> notices;
  net::Prediction prediction;  // what its screen shows
  bool running = true;         // false: the machine is gone, without a word
  int steps = 0;
};

class SimNetwork {
 public:
  // Machine 0 hosts; the others join, one a tick.
  SimNetwork(int machines, const MatchSetup& setup, LinkQuality link, std::uint64_t seed,
             net::SessionConfig config = {})
      : link_(link), random_(seed) {
    machines_.resize(static_cast<std::size_t>(machines));
    for (auto& machine : machines_) machine = std::make_unique<SimMachine>();
    machines_[0]->session = net::Session::Host(kCode, setup, config);
    for (int m = 1; m < machines; ++m)
      machines_[static_cast<std::size_t>(m)]->session = net::Session::Join(kCode, config);
  }

  static constexpr std::uint32_t kCode = 0x5eed;

  SimMachine& Machine(int m) { return *machines_[static_cast<std::size_t>(m)]; }
  net::Session& SessionOf(int m) { return *Machine(m).session; }
  int Count() const { return static_cast<int>(machines_.size()); }
  int Now() const { return now_; }

  // A packet from a machine outside the game, straight to the host.
  void Inject(net::PeerId stranger, const std::string& bytes) {
    SessionOf(0).Receive(stranger, bytes);
  }
  // Packets the host sent to peers outside the game.
  const std::vector<net::Outgoing>& ToStrangers() const { return toStrangers_; }

  // One tick of every machine, each with its input for the tick.
  template <typename InputOf>
  void Step(InputOf&& inputOf) {
    ++now_;
    for (int m = 0; m < Count(); ++m) {
      SimMachine& machine = Machine(m);
      if (!machine.running) continue;
      Deliver(m);
      net::Session& session = *machine.session;
      if (!machine.match && session.State() == net::SessionState::kPlaying) {
        machine.match = std::make_unique<Match>(session.Setup());
        machine.transcript = std::make_unique<Transcript>(machine.told);
      }
      session.Step(inputOf(m, now_), machine.match.get(),
                   [&machine, &session](const GameTick& tick, const MatchReport& report) {
                     machine.recorded.push_back(tick);
                     machine.transcript->Ticked(*machine.match, report);
                     machine.prediction.Ran(session.TicksRun() + 1, session.LastFrameRun(),
                                            *machine.match);
                   });
      if (machine.match) machine.prediction.Update(*machine.match, session);
      ++machine.steps;
      for (std::string& line : session.TakeNotices()) machine.notices.push_back(std::move(line));
      for (net::Outgoing& out : session.TakeOutgoing()) Post(m, std::move(out));
    }
  }

  void Step() {
    Step([](int, int) { return net::LocalInput{}; });
  }

 private:
  struct InFlight {
    int arrives;
    int from, to;
    std::string bytes;
  };

  // The host knows joiner m as peer m; a joiner sends to the host alone.
  void Post(int from, net::Outgoing out) {
    const int to = from == 0 ? out.peer : 0;
    if (to < 0 || to >= Count() || to == from) {
      toStrangers_.push_back(std::move(out));
      return;
    }
    std::uniform_real_distribution<double> chance(0, 1);
    if (chance(random_) < link_.loss) return;
    const int copies = chance(random_) < link_.duplicates ? 2 : 1;
    for (int i = 0; i < copies; ++i) {
      std::uniform_int_distribution<int> jitter(0, link_.jitter);
      inFlight_.push_back({now_ + link_.delay + jitter(random_), from, to, out.bytes});
    }
  }

  void Deliver(int to) {
    std::vector<InFlight> due;
    for (auto it = inFlight_.begin(); it != inFlight_.end();) {
      if (it->to == to && it->arrives <= now_) {
        due.push_back(std::move(*it));
        it = inFlight_.erase(it);
      } else {
        ++it;
      }
    }
    std::shuffle(due.begin(), due.end(), random_);
    for (const InFlight& packet : due) {
      if (Machine(packet.from).running || packet.arrives <= now_)
        SessionOf(to).Receive(packet.from, packet.bytes);
    }
  }

  LinkQuality link_;
  std::mt19937_64 random_;
  std::vector<std::unique_ptr<SimMachine>> machines_;
  std::vector<InFlight> inFlight_;
  std::vector<net::Outgoing> toStrangers_;
  int now_ = 0;
};

}  // namespace zorbicle::test
