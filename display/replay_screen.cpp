#include "display/replay_screen.h"

#include <algorithm>
#include <utility>

namespace zorbicle::display {

namespace {

std::string SpeedText(int quarters) {
  switch (quarters) {
    case 1:
      return "1/4x";
    case 2:
      return "1/2x";
    default:
      return std::to_string(quarters / 4) + "x";
  }
}

}  // namespace

ReplayScreen::ReplayScreen(MainWindow& window, recording::Recording recording,
                           TickListener listener)
    : window_(window), recording_(std::move(recording)), listener_(std::move(listener)) {
  recording_.ForEachTick([this](const GameTick& tick) {
    ticks_.push_back(tick);
    return true;
  });
  Restart();
}

void ReplayScreen::Restart() {
  match_ = std::make_unique<Match>(recording_.header.setup);
  next_ = 0;
  owed_ = 0;
  ended_ = false;
  wholeArena_ = true;
  window_.ShowSeats(match_->Seats());
}

WindowUpdate ReplayScreen::Tick(const TickInput& input) {
  const WindowInput read = window_.Read(input);
  WindowUpdate update;
  if (read.Pressed(KeyPosition::kHome)) Restart();
  if (read.Pressed(KeyPosition::kSpace)) paused_ = !paused_;
  if (read.Pressed(KeyPosition::kEquals) || read.Pressed(KeyPosition::kKeypadPlus))
    quarters_ = std::min(32, quarters_ * 2);
  if (read.Pressed(KeyPosition::kMinus) || read.Pressed(KeyPosition::kKeypadMinus))
    quarters_ = std::max(1, quarters_ / 2);
  update.toggleFullscreen = read.toggleFullscreen;
  update.leaveFullscreen = read.leaveFullscreen;
  update.quit = read.quit;

  // The help covers the arena: the recording waits under it.
  const bool waiting = paused_ || ended_ || window_.HelpShown();
  if (!waiting) {
    owed_ += quarters_;
    for (; owed_ >= 4; owed_ -= 4) {
      if (!Step(update)) {
        ended_ = true;
        owed_ = 0;
        break;
      }
    }
  }
  if (waiting) window_.StopHum();
  window_.ScrollCredits();
  const std::string caption = Caption();
  update.Then(window_.Show(match_->TheGame(), std::exchange(wholeArena_, false), &caption));
  return update;
}

bool ReplayScreen::Step(WindowUpdate& update) {
  if (next_ >= ticks_.size()) return false;
  // A tick the box held up goes straight on with the keyboard recorded after it.
  do {
    const GameTick& people = ticks_[next_++];
    const MatchReport report = match_->Tick(people);
    if (listener_) listener_(people, *match_, report);
    if (report.ran) window_.PlaySounds(match_->TheGame());
    if (report.seatsChanged) window_.ShowSeats(match_->Seats());
  } while (match_->AwaitingBox() && next_ < ticks_.size());
  if (!match_->AwaitingBox() && !wholeArena_) {
    // Several ticks may run before the window is shown: each one's cells now.
    const std::string caption = Caption();
    update.Then(window_.Show(match_->TheGame(), false, &caption));
  }
  return true;
}

WindowUpdate ReplayScreen::AfterBox(const InputState& /*now*/) { return {}; }

std::string ReplayScreen::Caption() const {
  std::string caption = "Zorbicle - Replay at " + SpeedText(quarters_);
  if (ended_) return caption + " - Ended - Press [Home] to see it again";
  if (paused_) return caption + " - Paused - Press [SPACE] to continue...";
  switch (match_->TheGame().State()) {
    case GameState::Playing:
      return caption + " - Playing";
    case GameState::Paused:
      return caption + " - Game paused";
    case GameState::Idle:
      break;
  }
  return caption;
}

}  // namespace zorbicle::display
