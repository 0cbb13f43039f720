// The game proper: the model, the tick's game steps (pulse, command keys and
// round control, movement, collisions, the end of a round), the steering
// handler and the arena drawing. It polls keys through PolledInput and paints
// through ArenaCanvas; what the window shows of it (caption, result, scores)
// is read back from Texts() after each tick.
//
// Callers: the main window calls LoadPlayerColours() once while loading,
// Tick() from its own 50 ms tick, and Form_KeyDown() for every key-down.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/model.h"

namespace zorbicle {

inline constexpr const char* kCaptionIdle = "Zorbicle";
inline constexpr const char* kCaptionPlaying = "Zorbicle - Playing";
inline constexpr const char* kCaptionPaused = "Zorbicle - Paused - Press [SPACE] to continue...";

// What the window shows of the game.
struct WindowTexts {
  std::string Caption = kCaptionIdle;
  std::string Label2;  // the round result over the arena
  bool Label2Visible = false;
  std::array<std::string, kMaxPlayers> Score{"0", "0", "0", "0"};  // Score(1)..Score(4)
};

class Game {
 public:
  Game(PolledInput& input, ArenaCanvas& canvas) : input_(input), canvas_(canvas) {}
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Load-time set-up: PulseStep to 0 and the colour table into Players.
  void LoadPlayerColours();

  // The game's part of one 50 ms tick, after the window's own first steps.
  void Tick();

  // Every key-down, whichever panel has the focus: queues steering requests
  // while a round is playing and folds repeated requests at the queues' fronts.
  void Form_KeyDown(std::int16_t KeyCode, std::int16_t Shift);

  // The only writers of the arena and the only painters of the canvas.
  void SetArenaPoint(int X, int Y, std::int16_t Value);
  void RedrawArenaPoint(int X, int Y);
  void ClearArena();

  const GameModel& Model() const { return model_; }
  GameModel& Model() { return model_; }
  const WindowTexts& Texts() const { return texts_; }
  GameState State() const { return model_.State; }

 private:
  // The tick's steps, in their order.
  void StepPulse();
  bool NewGameOrNextRound();  // false when the tick ends at StartRound
  bool StartRound();
  void PauseIfAsked();
  void ResumeIfAsked();
  void ResetIfAsked();
  void ApplySteering(int p);
  void MovePlayers(int p);
  void ResolveCollisions(int p);
  void FinishRound();

  void NewGame(std::int16_t playerCount);
  void AddToScore(int p, std::int64_t points);
  void ZeroScores();
  bool KeyIsDown(int keyNumber) const { return input_.KeyIsDown(keyNumber); }

  PolledInput& input_;
  ArenaCanvas& canvas_;
  GameModel model_;
  WindowTexts texts_;
};

// Brightness of a freshly painted cell: a player's colour at PulseStep.
Rgb PulseColour(Rgb full, std::int16_t pulseStep);

}  // namespace zorbicle
