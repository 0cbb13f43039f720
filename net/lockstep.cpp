#include "net/lockstep.h"

#include <algorithm>
#include <type_traits>

#include "engine/keys.h"
#include "engine/steering.h"
#include "net/state_hash.h"

namespace zorbicle::net {

namespace {

// Hashes and refusals kept: enough for any window in flight.
constexpr std::size_t kHashesKept = 256;
constexpr std::size_t kRefusalsTold = 256;
// A joiner that hears nothing back gives up after this many ticks.
constexpr int kJoinPatience = 100;
// Round trips kept per joiner while gathering; with fewer than the fewest,
// a joiner's round trip counts as unknown, in ticks.
constexpr std::size_t kRoundTripsKept = 20;
constexpr std::size_t kFewestRoundTrips = 3;
constexpr int kUnknownRoundTrip = 3;

PolledKeys Allowed(int machine, PolledKeys keys) {
  PolledKeys allowed;
  for (const int code : {vk::kSpace, vk::kP}) {
    if (keys.KeyIsDown(code)) allowed.Hold(code);
  }
  if (machine == 0) {
    for (const int code : {vk::kF2, vk::kF3, vk::kF4, vk::kF12}) {
      if (keys.KeyIsDown(code)) allowed.Hold(code);
    }
  }
  return allowed;
}

std::string PlayerName(int machine) { return "player " + std::to_string(PlayerOf(machine)); }

}  // namespace

GameTick Merge(const Frame& frame, const ComputerSeats& seats) {
  GameTick tick;
  PolledKeys::Bits keys = 0;
  for (const Part& part : frame.parts) {
    tick.events.insert(tick.events.end(), part.events.begin(), part.events.end());
    keys = static_cast<PolledKeys::Bits>(keys | part.keys.AsBits());
  }
  for (int machine = 0; machine < kMaxMachines; ++machine) {
    const int player = PlayerOf(machine);
    if ((frame.leftNow >> machine & 1) != 0 && !seats.IsComputer(player)) {
      tick.events.emplace_back(SeatToggle{static_cast<std::int16_t>(player)});
    }
  }
  tick.keys = PolledKeys::FromBits(keys);
  tick.foreground = true;
  return tick;
}

Part OwnPart(int machine, const LocalInput& input) {
  Part part;
  part.keys = Allowed(machine, input.keys);
  for (const TickEvent& event : input.events) {
    if (part.events.size() == kMostEventsPerPart) break;
    if (const auto* key = std::get_if<KeyDown>(&event)) {
      const std::optional<SteeringKey> steering = FindSteeringKey(key->KeyCode);
      if (steering && steering->Player == PlayerOf(machine)) {
        part.events.emplace_back(KeyDown{key->KeyCode, static_cast<std::int16_t>(key->Shift & 7)});
      }
    } else if (const auto* toggle = std::get_if<SeatToggle>(&event)) {
      if (machine == 0 && toggle->Player >= 1 && toggle->Player <= kMaxPlayers)
        part.events.emplace_back(*toggle);
    }
  }
  return part;
}

bool MayGive(int machine, const Part& part) {
  return OwnPart(machine, {part.events, part.keys}) == part;
}

Session::Session(bool host, std::uint32_t joinCode, SessionConfig config)
    : host_(host),
      joinCode_(joinCode),
      config_(config),
      state_(host ? SessionState::kGathering : SessionState::kJoining) {}

Session Session::Host(std::uint32_t joinCode, const MatchSetup& setup, SessionConfig config) {
  Session session(true, joinCode, config);
  session.setup_ = setup;
  session.members_.emplace_back();
  return session;
}

Session Session::Join(std::uint32_t joinCode, SessionConfig config) {
  return Session(false, joinCode, config);
}

int Session::Machines() const { return host_ ? static_cast<int>(members_.size()) : machines_; }

void Session::Send(PeerId peer, Body body) {
  Outgoing out{peer, Encode(Packet{kProtocolVersion, joinCode_, std::move(body)})};
  stats_.bytesSent += out.bytes.size();
  ++stats_.packetsSent;
  outbox_.push_back(std::move(out));
}

void Session::Notice(std::string line) { notices_.push_back(std::move(line)); }

// A flood is told once per peer and reason, not once per packet.
void Session::Refused(PeerId from, const std::string& why) {
  if (refusalsTold_.size() >= kRefusalsTold) return;
  if (refusalsTold_.emplace(from, why).second) {
    Notice("refused a packet from peer " + std::to_string(from) + ": " + why);
  }
}

void Session::StrayFrom(const std::string& sender) {
  Notice("refused a packet from " + sender + ": not a packet of this game");
}

void Session::End(std::string message) {
  if (state_ == SessionState::kEnded) return;
  state_ = SessionState::kEnded;
  endMessage_ = std::move(message);
}

int Session::MemberOf(PeerId peer) const {
  for (std::size_t m = 1; m < members_.size(); ++m) {
    if (members_[m].peer == peer && !members_[m].gone) return static_cast<int>(m);
  }
  return -1;
}

void Session::Receive(PeerId from, std::string_view bytes) {
  if (state_ == SessionState::kEnded) return;
  std::string error;
  const std::optional<Packet> packet = Decode(bytes, error);
  if (!packet) {
    Refused(from, error);
    return;
  }
  if (host_) {
    HostReceive(from, *packet);
  } else {
    JoinerReceive(*packet);
  }
}

void Session::HostReceive(PeerId from, const Packet& packet) {
  int m = MemberOf(from);
  if (packet.version != kProtocolVersion || packet.joinCode != joinCode_) {
    const bool version = packet.version != kProtocolVersion;
    Refused(from, version ? "another version of the game" : "a wrong join code");
    if (m < 0) Send(from, Refuse{version ? RefuseReason::kWrongVersion : RefuseReason::kWrongCode});
    return;
  }
  if (std::holds_alternative<Hello>(packet.body)) {
    if (m < 0) {
      std::optional<RefuseReason> refusal;
      if (state_ != SessionState::kGathering) {
        refusal = RefuseReason::kStarted;
      } else if (members_.size() >= static_cast<std::size_t>(kMaxMachines)) {
        refusal = RefuseReason::kFull;
      }
      if (refusal) {
        Refused(from, std::string(Describe(*refusal)));
        Send(from, Refuse{*refusal});
        return;
      }
      Member member;
      member.peer = from;
      member.lastHeard = step_;
      members_.push_back(std::move(member));
      m = static_cast<int>(members_.size()) - 1;
      Notice(PlayerName(m) + "'s machine joined");
    }
    Member& member = members_[static_cast<std::size_t>(m)];
    member.lastHeard = step_;
    const std::uint32_t echo = std::get<Hello>(packet.body).echo;
    if (echo > 0 && echo <= static_cast<std::uint32_t>(step_)) {
      // Counted to the tick that takes it in: the next one.
      member.roundTrips.push_back(step_ + 1 - static_cast<int>(echo));
      if (member.roundTrips.size() > kRoundTripsKept) member.roundTrips.pop_front();
    }
    Send(from, Welcome{static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(members_.size()),
                       setup_, static_cast<std::uint32_t>(step_)});
    return;
  }
  if (m < 0) {
    Refused(from, "a machine not in the game");
    return;
  }
  members_[static_cast<std::size_t>(m)].lastHeard = step_;
  if (const auto* parts = std::get_if<Parts>(&packet.body)) {
    if (state_ == SessionState::kPlaying) HostTakes(m, *parts, from);
  } else if (const auto* bye = std::get_if<Bye>(&packet.body)) {
    if (bye->reason == ByeReason::kMismatch) {
      Mismatch("the machines' games differ: the game stops here");
    } else {
      LetGo(m, "left the game");
    }
  } else {
    Refused(from, "a packet only the host sends");
  }
}

void Session::HostTakes(int m, const Parts& parts, PeerId from) {
  Member& member = members_[static_cast<std::size_t>(m)];
  const std::uint32_t assembled = framesBase_ + static_cast<std::uint32_t>(frames_.size()) - 1;
  const std::uint64_t last = std::uint64_t{parts.first} + parts.parts.size() - 1;
  if (!parts.parts.empty() &&
      (parts.first < 1 || last > std::uint64_t{assembled} + static_cast<std::uint64_t>(delay_))) {
    Refused(from, "parts for ticks outside the window");
    return;
  }
  if (parts.framesHeld > assembled || parts.hash.tick > assembled) {
    Refused(from, "acknowledges ticks never sent");
    return;
  }
  for (const Part& part : parts.parts) {
    if (!MayGive(m, part)) {
      Refused(from, "a part with keys that machine may not give");
      return;
    }
  }
  member.framesHeld = std::max(member.framesHeld, parts.framesHeld);
  for (std::size_t i = 0; i < parts.parts.size(); ++i) {
    const std::uint32_t tick = parts.first + static_cast<std::uint32_t>(i);
    if (tick > assembled) member.parts.emplace(tick, parts.parts[i]);
  }
  TakeHash(parts.hash);
}

void Session::JoinerReceive(const Packet& packet) {
  // A refusal comes with the host's code, which a joiner with a wrong one
  // does not know.
  const bool refusal =
      std::holds_alternative<Refuse>(packet.body) && state_ == SessionState::kJoining;
  if (packet.version != kProtocolVersion || (packet.joinCode != joinCode_ && !refusal)) {
    Refused(0, packet.version != kProtocolVersion ? "another version of the game"
                                                  : "a wrong join code");
    return;
  }
  hostLastHeard_ = step_;
  std::visit(
      [this](const auto& body) {
        using T = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<T, Welcome>) {
          if (state_ == SessionState::kPlaying) return;
          if (state_ == SessionState::kJoining || machine_ != body.machine) {
            Notice("in the game: this machine steers " + PlayerName(body.machine));
          }
          state_ = SessionState::kGathering;
          stamp_ = std::max(stamp_, body.stamp);  // welcomes overtake one another
          machine_ = body.machine;
          machines_ = body.machines;
          setup_ = body.setup;
        } else if constexpr (std::is_same_v<T, Refuse>) {
          if (state_ == SessionState::kJoining)
            End("the host refused to let this machine in: " + std::string(Describe(body.reason)));
        } else if constexpr (std::is_same_v<T, Frames>) {
          if (state_ == SessionState::kJoining) return;  // the welcome comes first
          JoinerTakes(body);
        } else if constexpr (std::is_same_v<T, Bye>) {
          if (body.reason == ByeReason::kMismatch) {
            End("the machines' games differ: the game stops here");
          } else if (body.reason == ByeReason::kDropped) {
            End("the host let this machine go: its link was lost");
          } else {
            // The ticks the host ran are played out first.
            hostEnded_ = body.lastTick;
          }
        } else {
          Refused(0, "a packet only a joiner sends");
        }
      },
      packet.body);
}

void Session::JoinerTakes(const Frames& frames) {
  const int machines = state_ == SessionState::kPlaying ? machines_ : frames.machines;
  if (frames.machines != machines || machine_ >= machines) {
    Refused(0, "frames for another number of machines");
    return;
  }
  const std::uint32_t ownLast =
      state_ == SessionState::kPlaying ? ownNext_ - 1 : std::uint32_t{frames.inputDelay};
  const std::uint64_t last = std::uint64_t{frames.first} + frames.frames.size() - 1;
  if (!frames.frames.empty() && (frames.first < 1 || last > ownLast)) {
    Refused(0, "frames for ticks outside the window");
    return;
  }
  if (frames.partsHeld > ownLast || frames.hash.tick > ownLast) {
    Refused(0, "acknowledges ticks never sent");
    return;
  }
  for (const Frame& frame : frames.frames) {
    for (std::size_t m = 0; m < frame.parts.size(); ++m) {
      if (!MayGive(static_cast<int>(m), frame.parts[m])) {
        Refused(0, "a frame with keys a machine may not give");
        return;
      }
    }
  }
  if (state_ == SessionState::kGathering) {
    state_ = SessionState::kPlaying;
    machines_ = frames.machines;
    delay_ = frames.inputDelay;
    ownBase_ = ownNext_ = static_cast<std::uint32_t>(delay_) + 1;
  }
  for (std::size_t i = 0; i < frames.frames.size(); ++i) {
    const std::uint32_t tick = frames.first + static_cast<std::uint32_t>(i);
    if (tick < framesBase_) continue;
    const std::size_t slot = tick - framesBase_;
    if (frames_.size() <= slot) frames_.resize(slot + 1);
    if (!frames_[slot]) frames_[slot] = frames.frames[i];
  }
  while (framesHeld_ + 1 >= framesBase_ && framesHeld_ + 1 - framesBase_ < frames_.size() &&
         frames_[framesHeld_ + 1 - framesBase_]) {
    ++framesHeld_;
  }
  while (ownBase_ <= frames.partsHeld && !ownParts_.empty()) {
    ownParts_.pop_front();
    ++ownBase_;
  }
  TakeHash(frames.hash);
}

bool Session::TakeHash(const TickHash& theirs) {
  if (theirs.tick == 0) return true;
  std::optional<std::uint64_t> known;
  if (const auto own = ownHashes_.find(theirs.tick); own != ownHashes_.end()) {
    known = own->second;
  } else if (const auto other = theirHashes_.find(theirs.tick); other != theirHashes_.end()) {
    known = other->second;
  } else if (theirs.tick >= nextRun_ && theirHashes_.size() < kHashesKept) {
    theirHashes_.emplace(theirs.tick, theirs.hash);
  }
  if (known && *known != theirs.hash) {
    Mismatch("the machines' games differ from tick " + std::to_string(theirs.tick) +
             " on: the game stops here");
    return false;
  }
  return true;
}

// Every machine stops: a game that goes on differently on each screen is no
// game at all.
void Session::Mismatch(std::string message) {
  if (state_ == SessionState::kEnded) return;
  End(std::move(message));
  {
    if (host_) {
      for (std::size_t m = 1; m < members_.size(); ++m) {
        if (!members_[m].gone) Send(members_[m].peer, Bye{ByeReason::kMismatch});
      }
    } else {
      Send(0, Bye{ByeReason::kMismatch});
    }
  }
}

void Session::LetGo(int m, std::string why) {
  const PeerId peer = members_[static_cast<std::size_t>(m)].peer;
  Send(peer, Bye{ByeReason::kDropped});
  Notice(PlayerName(m) + "'s machine " + why);
  if (state_ == SessionState::kGathering) {
    // Not started yet: the later machines move up a player.
    members_.erase(members_.begin() + m);
    return;
  }
  Member& member = members_[static_cast<std::size_t>(m)];
  member.gone = true;
  member.parts.clear();
  leaving_ = static_cast<std::uint8_t>(leaving_ | 1u << m);
}

void Session::PeerGone(PeerId peer) {
  if (state_ == SessionState::kEnded) return;
  if (!host_) {
    // A host that said goodbye first has its last ticks played out.
    if (!hostEnded_) End("the host left the game: the game is over");
    return;
  }
  if (const int m = MemberOf(peer); m > 0) LetGo(m, "lost its link");
}

void Session::Start() {
  if (!host_ || state_ != SessionState::kGathering) return;
  state_ = SessionState::kPlaying;
  // The first ticks have nobody's input: it is on its way.
  delay_ = config_.inputDelay > 0 ? std::min(config_.inputDelay, kMostInputDelay) : ChooseDelay();
  for (Member& member : members_) {
    for (int tick = 1; tick <= delay_; ++tick) member.parts.emplace(tick, Part{});
  }
  ownBase_ = ownNext_ = static_cast<std::uint32_t>(delay_) + 1;
  AssembleFrames();
}

void Session::Leave(Match* match, const Ran& ran) {
  if (state_ == SessionState::kEnded) return;
  if (host_) {
    // Joiners may have run ahead of the host: it catches up with every frame
    // sent, and sends them once more, so that everyone's game ends on the
    // tick the goodbye names.
    // Every tick run makes the host's next part, and alone it would make a
    // frame of it: only the frames sent so far.
    const std::uint32_t sent = framesBase_ + static_cast<std::uint32_t>(frames_.size()) - 1;
    while (state_ == SessionState::kPlaying && match != nullptr && nextRun_ <= sent &&
           FrameFor(nextRun_) != nullptr) {
      RunTick(*match, ran);
    }
    if (state_ == SessionState::kPlaying) SendWindows();
    for (std::size_t m = 1; m < members_.size(); ++m) {
      if (!members_[m].gone) Send(members_[m].peer, Bye{ByeReason::kLeft, nextRun_ - 1});
    }
  } else if (state_ != SessionState::kJoining) {
    Send(0, Bye{ByeReason::kLeft});
  }
  End("this machine left the game");
}

// A part put together as a tick runs here must be at the host by the time
// the host wants to run the tick it is for: the delay covers the slowest
// joiner's round trip as measured from tick to tick (nearly its longest: one
// late packet does not count), and a tick to spare for a lost packet.
int Session::ChooseDelay() const {
  int slowest = 0;
  for (std::size_t m = 1; m < members_.size(); ++m) {
    std::vector<int> trips(members_[m].roundTrips.begin(), members_[m].roundTrips.end());
    // Started before a joiner's round trip was known: enough for 100 ms.
    if (trips.size() < kFewestRoundTrips) slowest = std::max(slowest, kUnknownRoundTrip);
    if (trips.empty()) continue;
    std::sort(trips.begin(), trips.end());
    slowest = std::max(slowest, trips[std::min(trips.size() - 1, trips.size() * 9 / 10)]);
  }
  return std::clamp(slowest + 1, 2, kMostInputDelay);
}

void Session::AssembleFrames() {
  for (;;) {
    const std::uint32_t tick = framesBase_ + static_cast<std::uint32_t>(frames_.size());
    for (const Member& member : members_) {
      if (!member.gone && member.parts.count(tick) == 0) return;
    }
    Frame frame;
    for (Member& member : members_) {
      const auto part = member.parts.find(tick);
      if (part == member.parts.end()) {
        frame.parts.emplace_back();
      } else {
        frame.parts.push_back(std::move(part->second));
        member.parts.erase(part);
      }
    }
    frame.leftNow = std::exchange(leaving_, 0);
    frames_.emplace_back(std::move(frame));
  }
}

const Frame* Session::FrameFor(std::uint32_t tick) const {
  if (tick < framesBase_ || tick - framesBase_ >= frames_.size()) return nullptr;
  const std::optional<Frame>& frame = frames_[tick - framesBase_];
  return frame ? &*frame : nullptr;
}

int Session::Step(const LocalInput& input, Match* match, const Ran& ran) {
  ++step_;
  if (state_ == SessionState::kEnded) return 0;
  if (host_) {
    for (std::size_t m = members_.size(); m-- > 1;) {
      if (!members_[m].gone && step_ - members_[m].lastHeard > config_.joinerSilence) {
        LetGo(static_cast<int>(m), "went silent: its link was lost");
      }
    }
  } else {
    const int patience = state_ == SessionState::kJoining ? kJoinPatience : config_.hostSilence;
    if (step_ - hostLastHeard_ > patience) {
      End(state_ == SessionState::kJoining ? "no answer from the host"
                                           : "the host went silent: the game is over");
      return 0;
    }
  }
  int ticksRun = 0;
  if (state_ == SessionState::kPlaying) {
    if (!gatheredSince_ && OwnPart(machine_, input) != Part{}) gatheredSince_ = step_;
    gathered_.events.insert(gathered_.events.end(), input.events.begin(), input.events.end());
    gathered_.keys = PolledKeys::FromBits(
        static_cast<PolledKeys::Bits>(gathered_.keys.AsBits() | input.keys.AsBits()));
    if (host_) AssembleFrames();
    // One tick a step; on a joiner two when it has fallen behind, and all
    // the host ran when the host has left.
    while (match != nullptr && state_ == SessionState::kPlaying && FrameFor(nextRun_) != nullptr &&
           (hostEnded_
                ? nextRun_ <= *hostEnded_
                : ticksRun == 0 || (!host_ && ticksRun < 2 && FrameFor(nextRun_ + 1) != nullptr))) {
      RunTick(*match, ran);
      ++ticksRun;
    }
    if (ticksRun == 0 && state_ == SessionState::kPlaying) {
      ++stats_.stalls;
      stats_.longestStall = std::max(stats_.longestStall, ++stalledFor_);
    } else {
      stalledFor_ = 0;
    }
  }
  if (hostEnded_) End("the host left the game: the game is over");
  if (state_ != SessionState::kEnded) SendWindows();
  return ticksRun;
}

Frame Session::KnownFrame(std::uint32_t tick) const {
  if (const Frame* frame = FrameFor(tick)) return *frame;
  Frame known;
  known.parts.resize(static_cast<std::size_t>(Machines()));
  if (const auto own = ownAhead_.find(tick); own != ownAhead_.end()) {
    known.parts[static_cast<std::size_t>(machine_)] = own->second;
  }
  return known;
}

std::vector<int> Session::MachinesHolding(int keyCode) const {
  std::vector<int> holding;
  for (std::size_t m = 0; m < lastRun_.parts.size(); ++m) {
    if (lastRun_.parts[m].keys.KeyIsDown(keyCode)) holding.push_back(static_cast<int>(m));
  }
  return holding;
}

void Session::RunTick(Match& match, const Ran& ran) {
  lastRun_ = *FrameFor(nextRun_);
  const GameTick tick = Merge(lastRun_, match.Seats());
  const std::uint8_t leftNow = FrameFor(nextRun_)->leftNow;
  const MatchReport report = match.Tick(tick);
  if (ran) ran(tick, report);
  if (const auto made = madeAt_.find(nextRun_); made != madeAt_.end()) {
    stats_.longestDelay = std::max(stats_.longestDelay, step_ - made->second);
    madeAt_.erase(made);
  }
  for (int m = 0; m < kMaxMachines; ++m) {
    if ((leftNow >> m & 1) == 0) continue;
    if (m == machine_) {
      End("the host let this machine go: its link was lost");
    } else {
      Notice(PlayerName(m) + " left: the computer steers " + PlayerName(m));
    }
  }
  const std::uint64_t hash = StateHash(match);
  lastHash_ = {nextRun_, hash};
  ownHashes_[nextRun_] = hash;
  if (ownHashes_.size() > kHashesKept) ownHashes_.erase(ownHashes_.begin());
  if (const auto theirs = theirHashes_.find(nextRun_); theirs != theirHashes_.end()) {
    const TickHash told{theirs->first, theirs->second};
    theirHashes_.erase(theirs);
    TakeHash(told);
  }
  ownAhead_.erase(nextRun_);
  // This machine's part of a tick a few ahead, from what it did meanwhile.
  Part own = OwnPart(machine_, std::exchange(gathered_, {}));
  if (own != Part{}) ownAhead_.emplace(ownNext_, own);
  if (gatheredSince_) {
    // A key comes in between two steps and shows after the step that
    // takes it: a tick at the least.
    stats_.longestOwnShown = std::max(stats_.longestOwnShown, step_ - *gatheredSince_ + 1);
    gatheredSince_.reset();
  }
  if (host_) {
    members_[0].parts.emplace(ownNext_, std::move(own));
  } else {
    ownParts_.push_back(std::move(own));
  }
  madeAt_[ownNext_] = step_;
  ++ownNext_;
  ++nextRun_;
  // Frames nobody needs again.
  std::uint32_t keepFrom = nextRun_;
  if (host_) {
    for (std::size_t m = 1; m < members_.size(); ++m) {
      if (!members_[m].gone) keepFrom = std::min(keepFrom, members_[m].framesHeld + 1);
    }
  }
  while (framesBase_ < keepFrom && !frames_.empty()) {
    frames_.pop_front();
    ++framesBase_;
  }
  if (host_) AssembleFrames();
}

void Session::SendWindows() {
  if (!host_) {
    if (state_ != SessionState::kPlaying) {
      Send(0, Hello{stamp_});
      return;
    }
    Parts parts;
    parts.framesHeld = framesHeld_;
    parts.hash = lastHash_;
    parts.first = ownBase_;
    for (std::size_t i = 0; i < ownParts_.size() && i < kMostTicksPerPacket; ++i) {
      parts.parts.push_back(ownParts_[i]);
    }
    Send(0, std::move(parts));
    return;
  }
  const auto machines = static_cast<std::uint8_t>(members_.size());
  const std::uint32_t nextFrame = framesBase_ + static_cast<std::uint32_t>(frames_.size());
  for (std::size_t m = 1; m < members_.size(); ++m) {
    const Member& member = members_[m];
    if (member.gone) continue;
    if (state_ == SessionState::kGathering) {
      Send(member.peer, Welcome{static_cast<std::uint8_t>(m), machines, setup_,
                                static_cast<std::uint32_t>(step_)});
      continue;
    }
    Frames frames;
    std::uint32_t held = nextFrame - 1;
    while (member.parts.count(held + 1) != 0) ++held;
    frames.partsHeld = held;
    frames.hash = lastHash_;
    frames.machines = machines;
    frames.inputDelay = static_cast<std::uint8_t>(delay_);
    frames.first = std::max(member.framesHeld + 1, framesBase_);
    for (std::uint32_t tick = frames.first;
         tick < nextFrame && frames.frames.size() < kMostTicksPerPacket; ++tick) {
      frames.frames.push_back(*FrameFor(tick));
    }
    Send(member.peer, std::move(frames));
  }
}

}  // namespace zorbicle::net
