// The game as app/main.cpp starts it, with one addition: a virtual gamepad
// that is plugged in, pressed and unplugged on a schedule of ticks. Only the
// pad is make-believe. The window, the event loop and the main window are the
// game's own, and SDL delivers the pad's events through that loop as it would
// a real pad's. What the pad does is written to stdout, one line a step, for
// pad.sh to follow.
//
// The schedule, counted in the ticks the loop hands to the main window:
//   round 1 (started by F2 on the keyboard):
//     tick 2  plug the pad in                 (mid-round: nothing else changes)
//     tick 5  press the D-pad down            (player 1 turns in tick 6)
//     tick 6  release it
//   60 ticks after round 1 has ended: hold Start until the next round starts
//   round 2:
//     tick 25 hold Back for 3 ticks           (pause, well before the round
//                                             would end by itself in tick 39)
//   10 ticks after Back is released: unplug the pad (the game stays paused)
// What the game asks of the pad's lights and rumble is written too, as it
// asks: "pad lights: player N colour R G B", "pad rumbles". With
// PAD_DRIVER_PAD_FOR=N in the environment the game is started as a settings
// file with pad = 1 under [playerN] starts it.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "app/start_up.h"
#include "display/input_map.h"
#include "engine/steering.h"
#include "platform/event_loop.h"
#include "platform/window.h"
#include "tests/support/virtual_pad.h"

namespace {

using namespace zorbicle;

class PadSchedule final : public platform::LoopClient {
 public:
  PadSchedule(platform::Window& window, platform::LoopClient& game, int padFor)
      : window_(window), game_(game) {
    if (padFor != 0) pads_.ChoosePad(padFor, 1);
  }

  std::optional<platform::BoxRequest> OnTick(const TickInput& input) override {
    ReportPads(input);
    std::optional<platform::BoxRequest> box = game_.OnTick(input);
    const std::string caption = SDL_GetWindowTitle(window_.Handle());
    const bool playing = caption == "Zorbicle - Playing";
    ++ticks_;
    switch (step_) {
      case Step::WaitForRound1:
        if (playing) Next(Step::Round1);
        break;
      case Step::Round1:
        if (ticks_ == 2) Plug();
        if (ticks_ == 3) Say("pad steers player " + std::to_string(pads_.PlayerOfPad(id_)));
        ReportOutputs();
        if (ticks_ == 5) Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
        if (ticks_ == 6) Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
        if (ticks_ > 6 && caption == "Zorbicle") Next(Step::BetweenRounds);
        break;
      case Step::BetweenRounds:
        ReportOutputs();
        if (ticks_ == 60) Button(SDL_CONTROLLER_BUTTON_START, true);
        if (ticks_ > 60 && playing) {
          Button(SDL_CONTROLLER_BUTTON_START, false);
          Next(Step::Round2);
        }
        break;
      case Step::Round2:
        if (ticks_ == kBackTick) Button(SDL_CONTROLLER_BUTTON_BACK, true);
        if (ticks_ == kBackTick + 3) Button(SDL_CONTROLLER_BUTTON_BACK, false);
        if (ticks_ == kBackTick + 13) Unplug();
        break;
    }
    return box;
  }
  void OnBoxDismissed(const InputState& now) override { game_.OnBoxDismissed(now); }
  void OnExposed() override { game_.OnExposed(); }

 private:
  // ticks_ counts from 1, the tick in which the step began.
  enum class Step { WaitForRound1, Round1, BetweenRounds, Round2 };
  static constexpr int kBackTick = 25;
  void Next(Step step) {
    step_ = step;
    ticks_ = 1;
  }

  static void Say(const std::string& line) { std::cout << line << std::endl; }

  // Follows the pads' events as the game's input map does, to tell which
  // player a pad steers and which turns it asks for.
  void ReportPads(const TickInput& input) {
    for (const InputEvent& event : input.events) {
      if (!std::holds_alternative<PadEvent>(event)) continue;
      std::vector<display::GameInput> asked;
      pads_.Translate(event, asked);
      for (const display::GameInput& game : asked) {
        const auto* key = std::get_if<display::KeyDownInput>(&game);
        const auto steering = key == nullptr ? std::nullopt : FindSteeringKey(key->keyCode);
        if (!steering) continue;
        Say("turn for player " + std::to_string(steering->Player) + " direction " +
            std::to_string(steering->Turn - '0'));
      }
    }
  }

  // The lights and rumble the game asked of the pad since the last tick. The
  // game sets the player's number just before the colour; SDL numbers a pad
  // on its own as it arrives, with no colour.
  void ReportOutputs() {
    if (!outputs_.lights.empty() && !outputs_.playerIndices.empty()) {
      const auto& light = outputs_.lights.back();
      Say("pad lights: player " + std::to_string(outputs_.playerIndices.back() + 1) + " colour " +
          std::to_string(light.red) + " " + std::to_string(light.green) + " " +
          std::to_string(light.blue));
    }
    outputs_.lights.clear();
    for (const auto& [low, high] : outputs_.rumbles) {
      if (low > 0 || high > 0) Say("pad rumbles");
    }
    outputs_.rumbles.clear();
  }

  void Plug() {
    const int index = test_support::AttachVirtualPad("pad_driver virtual pad", &outputs_);
    pad_ = index < 0 ? nullptr : SDL_JoystickOpen(index);
    if (pad_ == nullptr) {
      Say(std::string("cannot plug the pad in: ") + SDL_GetError());
      return;
    }
    id_ = SDL_JoystickInstanceID(pad_);
    Say("plugged in after round tick " + std::to_string(ticks_));
  }

  void Unplug() {
    if (pad_ == nullptr) return;
    SDL_JoystickClose(pad_);
    pad_ = nullptr;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (SDL_JoystickGetDeviceInstanceID(index) == id_) SDL_JoystickDetachVirtual(index);
    }
    Say("unplugged");
  }

  void Button(SDL_GameControllerButton button, bool down) {
    if (pad_ == nullptr) return;
    SDL_JoystickSetVirtualButton(pad_, button, down ? 1 : 0);
    Say(std::string(down ? "pressed " : "released ") +
        SDL_GameControllerGetStringForButton(button) + " after tick " + std::to_string(ticks_));
  }

  platform::Window& window_;
  platform::LoopClient& game_;
  display::InputMap pads_;
  test_support::PadOutputs outputs_;
  Step step_ = Step::WaitForRound1;
  int ticks_ = 0;
  SDL_Joystick* pad_ = nullptr;
  SDL_JoystickID id_ = -1;
};

// The game started as app/main.cpp starts it, the schedule wrapped around the main window.
int Run() {
  std::string error;
  app::StartExtras extras;
  const char* padFor = std::getenv("PAD_DRIVER_PAD_FOR");
  const int player = padFor == nullptr ? 0 : std::atoi(padFor);
  if (player >= 1 && player <= kMaxPlayers) extras.pads[static_cast<std::size_t>(player - 1)] = 1;
  app::StartedGame game = app::StartGame({}, error, std::move(extras));
  if (game.form == nullptr) {
    std::cerr << "pad_driver: " << error << '\n';
    return 1;
  }
  PadSchedule schedule(*game.session->TheWindow(), *game.desktop,
                       player >= 1 && player <= kMaxPlayers ? player : 0);
  app::RunGame(game, schedule);
  return 0;
}

}  // namespace

int main(int, char**) {
  try {
    return Run();
  } catch (const std::exception& e) {
    std::cerr << "pad_driver: " << e.what() << '\n';
    return 1;
  }
}
