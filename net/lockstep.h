// One machine's side of a networked game played in lockstep. Every machine
// runs the same match on the same ticks: a tick runs once every machine's part
// of it is in, each part put together a few ticks ahead (the input delay) so
// that it normally arrives before it is needed. The host gathers the
// joiners' parts, puts each tick together as a frame and hands the frames to
// everyone; it alone decides who is in and when a machine has left, so every
// machine sees a departure at the same tick.
//
// The session knows no sockets: the transport hands in what arrived and who
// went away, and sends what the session leaves in its outbox. Packets travel
// unreliably, every one repeating what the other side has not acknowledged.
//
// Callers: the network screen once per 50 ms tick, and the transport; tests
// with a simulated network.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/match.h"
#include "net/packet.h"

namespace zorbicle::net {

// The transport's name for a machine it talks to. A joiner talks to the host
// alone, whatever its id.
using PeerId = int;

struct Outgoing {
  PeerId peer = 0;
  std::string bytes;
};

struct SessionConfig {
  // Ticks between a key pressed and the tick it is in; 0: the host chooses
  // at the start, from the round trips it measured while gathering.
  int inputDelay = 0;
  int joinerSilence = 15;  // the host lets a joiner go after this many ticks without a word
  int hostSilence = 40;    // a joiner gives the host up after this many
};

enum class SessionState {
  kJoining,    // a joiner asking to be let in
  kGathering,  // in, waiting for the host to start
  kPlaying,
  kEnded,  // for good: EndMessage() says why
};

// This machine's devices over one 50 ms tick, as the window reads them: the
// session keeps only what this machine may give.
struct LocalInput {
  std::vector<TickEvent> events;
  PolledKeys keys;
};

// What the session measured.
struct SessionStats {
  std::uint64_t bytesSent = 0;
  std::uint64_t packetsSent = 0;
  int longestStall = 0;  // the most 50 ms ticks in a row with no game tick run
  int stalls = 0;        // ticks with no game tick run while playing
  int longestDelay = 0;  // the most ticks from a part put together to its tick run here
  // The most ticks from a key on this machine to the screen showing it (its
  // part put together: the screen shows the game ahead of the agreed ticks).
  int longestOwnShown = 0;
};

// The player a machine steers: the host 1, joiners 2, 3, 4 in the order they
// came in.
inline int PlayerOf(int machine) { return machine + 1; }

// What every machine's part of one tick becomes for the match: the parts in
// machine order, and a player whose machine left handed to the computer. The
// focus is no longer the game's business: one machine losing it pauses no one.
GameTick Merge(const Frame& frame, const ComputerSeats& seats);

// The part one machine may give: its own player's steering keys; SPACE and P;
// the host alone F2 to F4, F12 and F5 to F8. Keeps at most kMostEventsPerPart.
Part OwnPart(int machine, const LocalInput& input);
// Whether a part from this machine holds only what it may give.
bool MayGive(int machine, const Part& part);

class Session {
 public:
  using Ran = std::function<void(const GameTick&, const MatchReport&)>;

  static Session Host(std::uint32_t joinCode, const MatchSetup& setup, SessionConfig config = {});
  static Session Join(std::uint32_t joinCode, SessionConfig config = {});

  // What the transport tells: bytes from a peer, a peer gone.
  void Receive(PeerId from, std::string_view bytes);
  void PeerGone(PeerId peer);
  // A datagram from a sender with no link at all, dropped by the transport
  // unread (told once per sender there): told here, changing nothing.
  void StrayFrom(const std::string& sender);

  // The host: the gathering ends and the first tick begins. The machines in
  // now are the game's.
  void Start();
  // This machine leaves: the others are told. The host first runs on the
  // match every tick it has sent.
  void Leave(Match* match = nullptr, const Ran& ran = {});

  // Once per 50 ms tick: this machine's input, and the match to run every
  // tick whose parts are all in (one, two to catch up, or none while waiting).
  // The match may be null until the game has started. Returns the ticks run.
  int Step(const LocalInput& input, Match* match, const Ran& ran = {});

  // The packets to send now, and the lines to tell the player.
  std::vector<Outgoing> TakeOutgoing() { return std::exchange(outbox_, {}); }
  std::vector<std::string> TakeNotices() { return std::exchange(notices_, {}); }

  SessionState State() const { return state_; }
  bool IsHost() const { return host_; }
  const std::string& EndMessage() const { return endMessage_; }
  // Known once welcomed: this machine's number, the machines in, the set-up.
  int Machine() const { return machine_; }
  int Machines() const;
  const MatchSetup& Setup() const { return setup_; }
  std::uint32_t TicksRun() const { return nextRun_ - 1; }
  const SessionStats& Stats() const { return stats_; }
  // The input delay of the game, once it has started.
  int InputDelay() const { return delay_; }
  // The machines whose part of the last tick run held this key, lowest first.
  std::vector<int> MachinesHolding(int keyCode) const;
  // 50 ms ticks in a row with no game tick run: waiting for another machine.
  int StalledFor() const { return stalledFor_; }

  // What this machine knows of the ticks still to run, for showing them
  // before every part is in: the last tick it has put its own part
  // together for, and a tick's frame as far as it is known: the frame
  // itself once it is in, else this machine's own part and nobody else's.
  std::uint32_t LastOwnTick() const { return ownNext_ - 1; }
  Frame KnownFrame(std::uint32_t tick) const;
  // The frame of the tick run last.
  const Frame& LastFrameRun() const { return lastRun_; }

 private:
  // What the host knows of one machine, its own included (machine 0).
  struct Member {
    PeerId peer = 0;
    bool gone = false;
    int lastHeard = 0;                    // the step it was last heard of
    std::map<std::uint32_t, Part> parts;  // received, not yet in a frame
    std::uint32_t partsHeld = 0;          // every part up to this tick has arrived
    std::uint32_t framesHeld = 0;         // it has every frame up to this tick
    std::deque<int> roundTrips;           // the last few, in ticks, while gathering
  };

  Session(bool host, std::uint32_t joinCode, SessionConfig config);

  void Send(PeerId peer, Body body);
  void Notice(std::string line);
  void Refused(PeerId from, const std::string& why);
  void End(std::string message);
  void Mismatch(std::string message);

  void HostReceive(PeerId from, const Packet& packet);
  void JoinerReceive(const Packet& packet);
  void HostTakes(int machine, const Parts& parts, PeerId from);
  void JoinerTakes(const Frames& frames);
  bool TakeHash(const TickHash& theirs);
  void LetGo(int machine, std::string why);

  void AssembleFrames();
  int ChooseDelay() const;
  const Frame* FrameFor(std::uint32_t tick) const;
  void RunTick(Match& match, const Ran& ran);
  void SendWindows();
  int MemberOf(PeerId peer) const;

  bool host_;
  std::uint32_t joinCode_;
  SessionConfig config_;
  SessionState state_;
  std::string endMessage_;
  int step_ = 0;
  int machine_ = 0;
  int machines_ = 1;         // a joiner's count, from the host
  int delay_ = 0;            // the input delay, once started
  std::uint32_t stamp_ = 0;  // a joiner: the last welcome's stamp, echoed
  MatchSetup setup_;

  // The host's.
  std::vector<Member> members_;
  std::uint8_t leaving_ = 0;  // machines gone, to be told in the next frame

  // Frames from ticks framesBase_ on; on the host every frame assembled, on
  // a joiner every frame received (a gap is an empty slot).
  std::deque<std::optional<Frame>> frames_;
  std::uint32_t framesBase_ = 1;
  std::uint32_t nextRun_ = 1;  // the next tick to run

  // This machine's own parts not yet acknowledged, from ownBase_ on.
  std::deque<Part> ownParts_;
  std::map<std::uint32_t, int> madeAt_;     // the step each own part was put together
  std::map<std::uint32_t, Part> ownAhead_;  // own parts of the ticks not run yet
  std::uint32_t ownBase_ = 1;
  std::uint32_t ownNext_ = 1;               // the tick the next own part is for
  LocalInput gathered_;                     // since the last own part
  std::optional<int> gatheredSince_;        // the step its first key came in
  std::uint32_t framesHeld_ = 0;            // a joiner: every frame up to here is in
  std::optional<std::uint32_t> hostEnded_;  // the host left after this tick
  int hostLastHeard_ = 0;

  std::map<std::uint32_t, std::uint64_t> ownHashes_;    // recent ticks
  std::map<std::uint32_t, std::uint64_t> theirHashes_;  // ahead of this machine
  TickHash lastHash_;
  Frame lastRun_;

  std::vector<Outgoing> outbox_;
  std::vector<std::string> notices_;
  std::set<std::pair<PeerId, std::string>> refusalsTold_;
  SessionStats stats_;
  int stalledFor_ = 0;
};

}  // namespace zorbicle::net
