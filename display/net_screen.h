// The game played over the network: like the game played at one keyboard,
// but each tick runs when every machine's part of it is in, through the
// lockstep session; the window shows it ahead of that, this machine's own
// keys taken at once (net/prediction.h), and says how the network game stands in the
// caption (hosting, joining, waiting) and, in one line over the arena, who
// came, who left and why the game ended.
//
// The hidden message stays on its machine: the logo press and the chord are
// never sent, and its text shows in the caption until a key is pressed, while
// the shared ticks go on (a box would stop this machine's loop, and with it
// every machine's game).
//
// Callers: the start-up, for --host and --join; tests drive it as the event
// loop does, with a link of their own.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/main_window.h"
#include "display/screen.h"
#include "engine/match.h"
#include "net/lockstep.h"
#include "net/prediction.h"

namespace zorbicle::display {

// The network as the screen sees it: what arrived, handed to the session
// before the tick; the session's packets, sent after it.
class PacketLink {
 public:
  virtual ~PacketLink() = default;
  virtual void Deliver(net::Session& session) = 0;
  virtual void Send(std::vector<net::Outgoing> packets) = 0;
};

struct NetHooks {
  TickListener listener;                           // every tick run, as for a game at one keyboard
  std::function<void(const MatchSetup&)> started;  // the match begins (a joiner learns its set-up)
  std::function<void(const std::string&)> told;    // each line the session has to tell
  std::string hosting;                             // "hosting on ADDRESS:PORT, join code CODE"
};

class NetScreen final : public Screen {
 public:
  NetScreen(MainWindow& window, Desktop& desktop, net::Session session, PacketLink& link,
            NetHooks hooks);

  WindowUpdate Tick(const TickInput& input) override;
  // Network play asks for no box.
  WindowUpdate AfterBox(const InputState&) override { return {}; }

  // The session's goodbye, sent now: the window is closing.
  void Leave();

  const net::Session& Session() const { return session_; }
  // The game as every machine agreed it, tick by tick.
  const Match* TheMatch() const { return match_ ? &*match_ : nullptr; }
  // The game on the screen: the agreed one carried on through the ticks
  // this machine has given its part of.
  const Match* ShownMatch() const { return prediction_.Shown(); }

 private:
  std::string Caption() const;
  bool HiddenMessageDue(const WindowInput& read);

  MainWindow& window_;
  Desktop& desktop_;
  net::Session session_;
  PacketLink& link_;
  NetHooks hooks_;
  std::optional<Match> match_;
  net::Prediction prediction_;
  bool armed_ = false;
  bool messageShown_ = false;
  std::string note_;
  int noteTicks_ = 0;      // the note stays this many ticks more
  std::string shownNote_;  // the note over the arena now
  std::string pausedBy_;   // " - paused by player N" while the game stands paused
};

}  // namespace zorbicle::display
