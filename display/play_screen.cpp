#include "display/play_screen.h"

#include <algorithm>
#include <utility>

#include "engine/keys.h"

namespace zorbicle::display {

namespace {

// Any of the game's commands, held or pressed.
bool GivesACommand(const WindowInput& input) {
  for (const int code : {vk::kF2, vk::kF3, vk::kF4, vk::kSpace, vk::kP, vk::kF12}) {
    if (input.tick.keys.KeyIsDown(code)) return true;
  }
  for (const TickEvent& event : input.tick.events) {
    if (std::holds_alternative<SeatToggle>(event)) return true;
  }
  return false;
}

// A key that stops a round played again: R, or any of the game's commands.
bool StopsReplay(const WindowInput& input) {
  return input.Pressed(Letter('R')) || GivesACommand(input);
}

}  // namespace

PlayScreen::PlayScreen(MainWindow& window, Desktop& desktop, const MatchSetup& setup,
                       TickListener listener)
    : window_(window), desktop_(desktop), match_(setup), listener_(std::move(listener)) {
  window_.ShowSeats(match_.Seats());
}

WindowUpdate PlayScreen::Tick(const TickInput& input) {
  WindowInput read = window_.Read(input);
  // Start on a pad with no game chosen starts one: for two players, or for as
  // many as there are pads.
  if (read.padStarts > 0 && match_.TheGame().Model().PlayerCount == 0 &&
      match_.TheGame().State() == GameState::Idle) {
    const int players = std::clamp(read.padsSteering, 2, kMaxPlayers);
    read.tick.keys.Hold(players == 4 ? vk::kF4 : players == 3 ? vk::kF3 : vk::kF2);
  }
  // The help covers the arena: a round being played waits under it.
  if (read.helpOpened && match_.TheGame().State() == GameState::Playing)
    read.tick.keys.Hold(vk::kP);
  WindowUpdate update;
  if (replay_ && StopsReplay(read)) {
    // Back to the game as it was, and the key does what it always does.
    replay_.reset();
    update = window_.Show(match_.TheGame(), true);
  } else if (replay_ || (read.Pressed(Letter('R')) && !GivesACommand(read) && CanReplay())) {
    // The game stands still while its last round is played again.
    if (!replay_) replay_.emplace(*match_.LastRound());
    if (window_.HelpShown()) {
      // The help covers the arena: the round played again waits under it,
      // and its engine with it.
      window_.StopHum();
      window_.ScrollCredits();
      update = window_.Show(replay_->TheGame(), !replay_->Started(), &replayCaption_);
    } else {
      update = StepReplay();
    }
    update.toggleFullscreen = read.toggleFullscreen;
    update.leaveFullscreen = read.leaveFullscreen;
    update.quit = read.quit;
    return update;
  }
  update.Then(Run(read.tick));
  update.boxDue = match_.AwaitingBox();
  update.toggleFullscreen = read.toggleFullscreen;
  update.leaveFullscreen = read.leaveFullscreen;
  update.quit = read.quit;
  return update;
}

WindowUpdate PlayScreen::AfterBox(const InputState& now) {
  // Only the keyboard counts: what was pressed into the box stayed there.
  GameTick rest = window_.Read(TickInput{{}, now}).tick;
  rest.events.clear();
  return Run(rest);
}

WindowUpdate PlayScreen::Run(const GameTick& people) {
  const MatchReport report = match_.Tick(people);
  if (listener_) listener_(people, match_, report);
  for (int i = 0; i < report.armings; ++i) desktop_.Beep();
  if (report.seatsChanged) window_.ShowSeats(match_.Seats());
  if (report.boxDue) {
    // The tick waits for the box: nothing of it is shown yet, and a round
    // being played again gives way to the game.
    WindowUpdate update;
    if (replay_) {
      replay_.reset();
      window_.StopHum();  // the box holds the loop up: no drone under it
      update = window_.Show(match_.TheGame(), true);
    }
    update.caption = window_.Caption();
    update.boxDue = true;
    return update;
  }
  if (replay_) return StepReplay();
  if (report.ran) {
    window_.PlaySounds(match_.TheGame());
    window_.RumbleCrashes(match_.TheGame());
  }
  window_.ScrollCredits();
  return window_.Show(match_.TheGame());
}

bool PlayScreen::CanReplay() const {
  const Game& game = match_.TheGame();
  return match_.LastRound().has_value() && !match_.AwaitingBox() &&
         game.State() == GameState::Idle && game.Texts().Label2Visible;
}

// The round at its real speed, a tick a tick; at its end the window shows
// the game again, which is where the round left it.
WindowUpdate PlayScreen::StepReplay() {
  const bool first = !replay_->Started();
  replay_->Step();
  window_.PlaySounds(replay_->TheGame());
  window_.ScrollCredits();
  WindowUpdate update = window_.Show(replay_->TheGame(), first, &replayCaption_);
  if (replay_->Done()) {
    replay_.reset();
    update.Then(window_.Show(match_.TheGame(), true));
  }
  return update;
}

}  // namespace zorbicle::display
