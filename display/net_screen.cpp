#include "display/net_screen.h"

#include <utility>

#include "engine/keys.h"

namespace zorbicle::display {

namespace {

// A line over the arena stays five seconds; the end of the game for good.
constexpr int kNoteTicks = 100;

void Append(WindowUpdate& to, WindowUpdate more) {
  to.caption = std::move(more.caption);
  to.captionChanged = to.captionChanged || more.captionChanged;
  to.changed.insert(to.changed.end(), more.changed.begin(), more.changed.end());
  to.roundRunning = more.roundRunning;
}

}  // namespace

NetScreen::NetScreen(MainWindow& window, Desktop& desktop, net::Session session, PacketLink& link,
                     NetHooks hooks)
    : window_(window),
      desktop_(desktop),
      session_(std::move(session)),
      link_(link),
      hooks_(std::move(hooks)) {}

bool NetScreen::HiddenMessageDue(const WindowInput& read) {
  for (const TickEvent& event : read.tick.events) {
    if (const auto* press = std::get_if<LogoPress>(&event);
        press && ArmsHiddenMessage(press->Button, press->Shift)) {
      armed_ = true;
      desktop_.Beep();
    }
  }
  const bool idle = !match_ || match_->TheGame().State() == GameState::Idle;
  const PolledKeys& keys = read.tick.keys;
  return zorbicle::HiddenMessageDue({idle, read.tick.foreground, keys.KeyIsDown(vk::kQ),
                                     keys.KeyIsDown(vk::kZ), keys.KeyIsDown(vk::kX), armed_});
}

WindowUpdate NetScreen::Tick(const TickInput& input) {
  link_.Deliver(session_);
  const WindowInput read = window_.Read(input);
  if (messageShown_) {
    if (!read.pressed.empty()) messageShown_ = false;
  } else if (HiddenMessageDue(read)) {
    messageShown_ = true;
  }
  if (session_.IsHost() && session_.State() == net::SessionState::kGathering) {
    for (const int code : {vk::kF2, vk::kF3, vk::kF4}) {
      if (read.tick.keys.KeyIsDown(code)) session_.Start();
    }
  }
  if (!match_ && session_.State() == net::SessionState::kPlaying) {
    match_.emplace(session_.Setup());
    window_.SteerOnly(net::PlayerOf(session_.Machine()));
    // This machine's first pad steers this machine's player.
    window_.ChoosePad(net::PlayerOf(session_.Machine()), 1);
    window_.ShowSeats(match_->Seats());
    if (hooks_.started) hooks_.started(session_.Setup());
  }

  WindowUpdate update;
  const net::Session::Ran ran = [&](const GameTick& people, const MatchReport& report) {
    if (hooks_.listener) hooks_.listener(people, *match_, report);
    // What the screen did not show for this tick comes with the agreed one.
    if (prediction_.Ran(session_.TicksRun() + 1, session_.LastFrameRun(), *match_)) {
      window_.PlaySounds(match_->TheGame());
      window_.RumbleCrashes(match_->TheGame());
    }
    const TickLog& log = match_->TheGame().Log();
    if (log.paused) {
      const std::vector<int> pausing = session_.MachinesHolding(vk::kP);
      pausedBy_ = pausing.empty()
                      ? ""
                      : " - paused by player " + std::to_string(net::PlayerOf(pausing.front()));
    } else if (match_->TheGame().State() != GameState::Paused) {
      pausedBy_.clear();
    }
    if (report.seatsChanged) window_.ShowSeats(match_->Seats());
  };
  session_.Step({read.tick.events, read.tick.keys}, match_ ? &*match_ : nullptr, ran);
  link_.Send(session_.TakeOutgoing());
  if (match_) {
    // What is shown runs ahead of the agreed game: this machine's keys at
    // once, the others' as their parts come in.
    // The sounds (and a crash's shake of the pad) of each tick as it first
    // shows; a tick played again was heard the first time.
    const net::Prediction::Change change =
        prediction_.Update(*match_, session_, [this](const Match& shown) {
          window_.PlaySounds(shown.TheGame());
          window_.RumbleCrashes(shown.TheGame());
        });
    if (change != net::Prediction::Change::kNone) {
      window_.ScrollCredits();
      const std::string caption = Caption();
      shownNote_ = noteTicks_ > 0 ? note_ : std::string();
      Append(update,
             window_.Show(prediction_.Shown()->TheGame(), change == net::Prediction::Change::kWhole,
                          &caption, noteTicks_ > 0 ? &note_ : nullptr));
    }
  }

  for (const std::string& line : session_.TakeNotices()) {
    note_ = line;
    noteTicks_ = kNoteTicks;
    if (hooks_.told) hooks_.told(line);
  }
  if (session_.State() == net::SessionState::kEnded && note_ != session_.EndMessage()) {
    note_ = session_.EndMessage();
    noteTicks_ = kNoteTicks;
    if (hooks_.told) hooks_.told(note_);
  }
  if (session_.State() == net::SessionState::kEnded) {
    noteTicks_ = kNoteTicks;  // for good
    window_.StopHum();
  }
  if (noteTicks_ > 0) --noteTicks_;

  // What changed around the ticks (or with none run) is shown too.
  const std::string caption = Caption();
  const std::string note = noteTicks_ > 0 ? note_ : std::string();
  if (caption != window_.Caption() || note != shownNote_) {
    static const Game kNoGame = [] {
      Game game;
      game.LoadPlayerColours();
      return game;
    }();
    const Match* shown = prediction_.Shown();
    Append(update, window_.Show(shown ? shown->TheGame() : kNoGame, true, &caption,
                                noteTicks_ > 0 ? &note_ : nullptr));
  }
  shownNote_ = note;
  update.toggleFullscreen = read.toggleFullscreen;
  return update;
}

void NetScreen::Leave() {
  session_.Leave(match_ ? &*match_ : nullptr,
                 [this](const GameTick& people, const MatchReport& report) {
                   if (hooks_.listener) hooks_.listener(people, *match_, report);
                 });
  link_.Send(session_.TakeOutgoing());
}

std::string NetScreen::Caption() const {
  if (messageShown_)
    return std::string(MainWindow::HiddenMessageTitle()) + " - " + window_.HiddenMessage();
  const std::string player = "player " + std::to_string(net::PlayerOf(session_.Machine()));
  switch (session_.State()) {
    case net::SessionState::kJoining:
      return "Zorbicle - joining the game...";
    case net::SessionState::kGathering:
      if (session_.IsHost()) {
        return "Zorbicle - " + hooks_.hosting + " - " + std::to_string(session_.Machines()) +
               " machines in - F2 to F4 starts";
      }
      return "Zorbicle - in the game as " + player + " - waiting for the host to start";
    case net::SessionState::kEnded:
      return "Zorbicle - " + session_.EndMessage();
    case net::SessionState::kPlaying:
      break;
  }
  const Match* shown = prediction_.Shown();
  if (!shown) return "Zorbicle";
  // A wait longer than a tick is said, so that nobody takes it for a hang.
  const std::string waiting = session_.StalledFor() >= 2 ? " - waiting for the other machines" : "";
  return shown->TheGame().Texts().Caption + " - " + player + pausedBy_ + waiting;
}

}  // namespace zorbicle::display
