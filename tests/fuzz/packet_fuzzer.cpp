// Fuzzes what a peer can send: any bytes, read by the packet decoder and
// handed to a host and a joiner in the middle of a game. A packet read must
// write back to the same bytes and read again to the same packet; no input
// may crash, hang or change the game of a host that refuses it.
//
// The input's first byte picks who sends it: a stranger to the host, the
// host's joiner, or the host to a joiner; the rest is the packet.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/match.h"
#include "net/lockstep.h"
#include "net/packet.h"
#include "net/prediction.h"
#include "net/state_hash.h"

namespace {

using namespace zorbicle;

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "packet fuzzer: %s\n", what);
  std::abort();
}

constexpr std::uint32_t kCode = 1234;

// A host and a joiner some ticks into a game, packets passed straight across.
struct Pair {
  net::Session host = net::Session::Host(kCode, MatchSetup{7});
  net::Session joiner = net::Session::Join(kCode);
  Match hostMatch{MatchSetup{7}};
  std::optional<Match> joinerMatch;
  net::Prediction hostShows, joinerShows;  // what the screens show, ahead of the agreed ticks

  void Step() {
    host.Step({}, &hostMatch, [this](const GameTick&, const MatchReport&) {
      hostShows.Ran(host.TicksRun() + 1, host.LastFrameRun(), hostMatch);
    });
    hostShows.Update(hostMatch, host);
    if (!joinerMatch && joiner.State() == net::SessionState::kPlaying)
      joinerMatch.emplace(joiner.Setup());
    joiner.Step({}, joinerMatch ? &*joinerMatch : nullptr,
                [this](const GameTick&, const MatchReport&) {
                  joinerShows.Ran(joiner.TicksRun() + 1, joiner.LastFrameRun(), *joinerMatch);
                });
    if (joinerMatch) joinerShows.Update(*joinerMatch, joiner);
    for (const net::Outgoing& out : host.TakeOutgoing()) joiner.Receive(0, out.bytes);
    for (const net::Outgoing& out : joiner.TakeOutgoing()) host.Receive(1, out.bytes);
    host.TakeNotices();
    joiner.TakeNotices();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, unsigned long size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::string error;
  if (const std::optional<net::Packet> packet = net::Decode(bytes, error)) {
    if (packet->version == net::kProtocolVersion) {
      const std::string again = net::Encode(*packet);
      if (again != bytes) Broken("a packet read does not write back to its bytes");
      const std::optional<net::Packet> reread = net::Decode(again, error);
      if (!reread || !(*reread == *packet)) Broken("a packet written does not read back");
    }
  } else if (error.empty()) {
    Broken("a packet refused without a reason");
  }

  // Welcomed in two steps, playing from the third.
  Pair pair;
  for (int i = 0; i < 2; ++i) pair.Step();
  pair.host.Start();
  for (int i = 0; i < 4; ++i) pair.Step();
  if (pair.joiner.State() != net::SessionState::kPlaying)
    Broken("the joiner never got into the game");
  const std::uint32_t ticks = pair.host.TicksRun();
  const std::uint64_t before = net::StateHash(pair.hostMatch);
  switch (data[0] % 3) {
    case 0:
      pair.host.Receive(99, bytes);
      break;
    case 1:
      pair.host.Receive(1, bytes);
      break;
    default:
      pair.joiner.Receive(0, bytes);
      break;
  }
  if (data[0] % 3 == 0 &&
      (pair.host.TicksRun() != ticks || net::StateHash(pair.hostMatch) != before)) {
    Broken("a stranger's packet changed the host's game");
  }
  for (int i = 0; i < 3; ++i) pair.Step();
  if (data[0] % 3 == 0 && pair.host.State() != net::SessionState::kPlaying) {
    Broken("a stranger's packet stopped the host's game");
  }
  return 0;
}
