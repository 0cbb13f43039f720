// The game's steps of the 50 ms tick and the round control: new games, rounds,
// pause, resume, reset, and deciding a round at the end of the tick.
#include <charconv>
#include <cstdint>
#include <string>

#include "engine/game.h"
#include "engine/keys.h"

namespace zorbicle {

void Game::LoadPlayerColours() {
  model_.PulseStep = 0;
  for (int n = 1; n <= kMaxPlayers; ++n) {
    const Rgb c = kPlayerColours[static_cast<std::size_t>(n - 1)];
    PlayerInfo& player = model_.Players(n);
    player.Red = c.r;
    player.Green = c.g;
    player.Blue = c.b;
  }
}

// Each step reads the state afresh, so it sees what the steps before it in
// the same tick have done.
void Game::Tick() {
  StepPulse();
  if (!NewGameOrNextRound()) return;
  PauseIfAsked();
  ResumeIfAsked();
  ResetIfAsked();
  if (model_.State != GameState::Playing) return;
  for (int p = 1; p <= model_.PlayerCount; ++p) {
    ApplySteering(p);
    if (!model_.Players(p).Dead) MovePlayers(p);
  }
  // Every head has moved before any is tested.
  for (int p = 1; p <= model_.PlayerCount; ++p) ResolveCollisions(p);
  FinishRound();
}

void Game::StepPulse() {
  if (model_.State != GameState::Playing) return;
  if (++model_.PulseStep > 8) model_.PulseStep = -8;
}

// The first of F4, F3, F2, SPACE that applies starts one game or round; the
// others wait. Returns false when the tick must end here.
bool Game::NewGameOrNextRound() {
  if (model_.State != GameState::Idle) return true;
  if (KeyIsDown(vk::kF4)) {
    NewGame(4);
  } else if (KeyIsDown(vk::kF3)) {
    NewGame(3);
  } else if (KeyIsDown(vk::kF2)) {
    NewGame(2);
  } else if (!KeyIsDown(vk::kSpace)) {
    return true;
  }
  return StartRound();
}

void Game::NewGame(std::int16_t playerCount) {
  model_.PlayerCount = playerCount;
  ZeroScores();
}

// SPACE before any game has been chosen finds no players and ends the tick.
bool Game::StartRound() {
  if (model_.PlayerCount == 0) return false;
  model_.PulseStep = 0;
  for (int p = 1; p <= model_.PlayerCount; ++p) {
    model_.Players(p).Dead = false;
    model_.Players(p).KeyQueue.clear();
  }
  texts_.Label2.clear();
  texts_.Label2Visible = false;
  ClearArena();
  model_.State = GameState::Playing;
  texts_.Caption = kCaptionPlaying;
  // Every record gets its start, also those of players not in this game.
  for (int p = 1; p <= kMaxPlayers; ++p) {
    const StartPosition& start = kStartPositions[static_cast<std::size_t>(p - 1)];
    PlayerInfo& player = model_.Players(p);
    player.X = start.X;
    player.Y = start.Y;
    player.Direction = start.Direction;
  }
  // Nothing is written or painted here: the round's first move comes later in
  // this same tick, so a start cell stays empty all round.
  return true;
}

// A round pauses on P, or as soon as the window loses the foreground.
void Game::PauseIfAsked() {
  if (model_.State != GameState::Playing) return;
  if (!KeyIsDown(vk::kP) && input_.IsForeground()) return;
  model_.State = GameState::Paused;
  if (texts_.Caption != kCaptionPaused) texts_.Caption = kCaptionPaused;
}

void Game::ResumeIfAsked() {
  if (!KeyIsDown(vk::kSpace) || model_.State != GameState::Paused) return;
  model_.State = GameState::Playing;
  texts_.Caption = kCaptionPlaying;
}

// F12 abandons a running round or repeats the reset while idle; a paused
// game has to be resumed first.
void Game::ResetIfAsked() {
  if (!KeyIsDown(vk::kF12)) return;
  if (model_.State != GameState::Idle && model_.State != GameState::Playing) return;
  ZeroScores();
  model_.State = GameState::Idle;
  texts_.Caption = kCaptionIdle;
  ClearArena();
  texts_.Label2Visible = false;  // the text stays
  model_.PlayerCount = 0;
}

// A round ends once at most one head is left, and only here, after every head
// has moved and been tested.
void Game::FinishRound() {
  int dead = 0;
  for (int p = 1; p <= model_.PlayerCount; ++p) {
    if (model_.Players(p).Dead) ++dead;
  }
  if (dead < model_.PlayerCount - 1) return;

  model_.State = GameState::Idle;
  int survivor = 0;
  for (int p = 1; p <= model_.PlayerCount && survivor == 0; ++p) {
    if (!model_.Players(p).Dead) survivor = p;
  }
  texts_.Label2Visible = true;
  if (survivor != 0) {
    texts_.Label2 = "Player ";
    texts_.Label2 += std::to_string(survivor);
    texts_.Label2 += " wins!";
    AddToScore(survivor, 1000);
  } else {
    texts_.Label2 = "No-one wins!";
  }
  texts_.Caption = kCaptionIdle;
}

// A score lives as the decimal text of its label: read it as a number, add,
// write the sum back.
void Game::AddToScore(int p, std::int64_t points) {
  if (p < 1 || p > kMaxPlayers) SubscriptOutOfRange();
  std::string& text = texts_.Score[static_cast<std::size_t>(p - 1)];
  std::int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  text = std::to_string(value + points);
}

void Game::ZeroScores() {
  for (std::string& text : texts_.Score) text.assign(1, '0');
}

}  // namespace zorbicle
