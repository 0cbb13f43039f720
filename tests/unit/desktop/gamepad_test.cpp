// Gamepads through SDL's virtual joysticks, with no display, and every event
// through the platform's pad reports and the game's input map as the event
// loop and the main window hand them on: which pad steers which player as
// pads come and go, the turns a D-pad and the left stick ask for, Start and
// Back as held buttons, and a pad's turn landing in the game's queue. In the
// game, the main window reads each tick (with a stand-in desktop). A pad's
// lights and rumble as the game asks for them, and a user's mapping file.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/input_map.h"
#include "display/main_window.h"
#include "engine/game.h"
#include "engine/game_tick.h"
#include "engine/keys.h"
#include "engine/steering.h"
#include "platform/gamepads.h"
#include "tests/support/stand_in_desktop.h"
#include "tests/support/virtual_pad.h"

namespace zorbicle {
namespace {

using display::InputMap;
using display::KeyDownInput;

// (player, direction) of every turn asked for; direction 1 up, 2 right,
// 3 down, 4 left.
using Turns = std::vector<std::pair<int, int>>;

constexpr Sint16 kFull = SDL_JOYSTICK_AXIS_MAX;

// Pads plugged in and out through SDL's virtual joystick driver. Every event
// goes through PadEventOf and the input map, as the event loop and the main
// window hand them on.
class GamepadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    std::string warning;
    ASSERT_TRUE(platform::StartGamepads(warning)) << SDL_GetError();
    EXPECT_EQ(warning, "");
    Pump();
    // A real pad would take player 1 before any of ours.
    if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a joystick is plugged in";
  }

  void TearDown() override {
    platform::StopGamepads();
    while (!pads_.empty()) Unplug(SDL_JoystickInstanceID(pads_.back()));
    SDL_Quit();
  }

  // Plugs in a pad that SDL knows as a game controller and lets the game see
  // it arrive. Returns its instance id.
  SDL_JoystickID Plug(test_support::PadOutputs* outputs = nullptr) {
    const int index = test_support::AttachVirtualPad("virtual test pad", outputs);
    if (index < 0) {
      ADD_FAILURE() << "cannot attach a virtual pad: " << SDL_GetError();
      return -1;
    }
    // Button and axis numbers are the controller's own: SDL maps a virtual
    // game controller by its masks. Without a mapping the game would never
    // hear of the pad.
    EXPECT_TRUE(SDL_IsGameController(index)) << "SDL gave the virtual pad no controller mapping";
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (joystick == nullptr) {
      ADD_FAILURE() << "cannot open the virtual pad: " << SDL_GetError();
      return -1;
    }
    pads_.push_back(joystick);
    EXPECT_EQ(Pump(), Turns{}) << "plugging a pad in asked for a turn";
    return SDL_JoystickInstanceID(joystick);
  }

  void Unplug(SDL_JoystickID pad) {
    const auto it = std::find_if(pads_.begin(), pads_.end(), [pad](SDL_Joystick* j) {
      return SDL_JoystickInstanceID(j) == pad;
    });
    ASSERT_NE(it, pads_.end());
    SDL_JoystickClose(*it);
    pads_.erase(it);
    // Device indices shift as pads leave: find this one's now.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (SDL_JoystickGetDeviceInstanceID(index) == pad) {
        EXPECT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
        break;
      }
    }
    EXPECT_EQ(Pump(), Turns{}) << "unplugging a pad asked for a turn";
  }

  // Hands every pending event to the input map, as the event loop and the
  // main window do; returns the turns they asked for.
  Turns Pump() {
    Turns turns;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      const auto pad = platform::PadEventOf(event);
      if (!pad) continue;
      padEvents_.emplace_back(*pad);
      std::vector<display::GameInput> inputs;
      map_.Translate(*pad, inputs);
      for (const display::GameInput& input : inputs) {
        const auto* key = std::get_if<KeyDownInput>(&input);
        if (key == nullptr) continue;
        const auto steering = FindSteeringKey(key->keyCode);
        if (!steering) {
          ADD_FAILURE() << "a pad asked for key " << key->keyCode << ", which steers nobody";
          continue;
        }
        turns.emplace_back(steering->Player, steering->Turn - '0');
      }
    }
    return turns;
  }

  int PlayerOfPad(SDL_JoystickID pad) const { return map_.PlayerOfPad(pad); }

 public:
  // Start and Back as the tick sees them: SPACE and P held.
  enum class Button { Start, Back };
  bool PadButtonHeld(Button button) const {
    InputState now;
    platform::AddHeldButtons(now);
    return map_.HeldCodes(now).test(button == Button::Start ? vk::kSpace : vk::kP);
  }

 protected:
  SDL_Joystick* Joystick(SDL_JoystickID pad) {
    for (SDL_Joystick* j : pads_) {
      if (SDL_JoystickInstanceID(j) == pad) return j;
    }
    ADD_FAILURE() << "pad " << pad << " is not plugged in";
    return nullptr;
  }

  Turns SetButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    EXPECT_EQ(SDL_JoystickSetVirtualButton(Joystick(pad), button, down ? 1 : 0), 0)
        << SDL_GetError();
    return Pump();
  }

  // Down and up again: the turns of the whole press.
  Turns Press(SDL_JoystickID pad, SDL_GameControllerButton button) {
    Turns turns = SetButton(pad, button, true);
    const Turns onRelease = SetButton(pad, button, false);
    turns.insert(turns.end(), onRelease.begin(), onRelease.end());
    return turns;
  }

  // Moves the left stick to (x, y), y growing downwards.
  Turns Stick(SDL_JoystickID pad, int x, int y) {
    SDL_Joystick* j = Joystick(pad);
    EXPECT_EQ(SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x)), 0);
    EXPECT_EQ(SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y)), 0);
    return Pump();
  }

  // What pads with lights and rumble were asked: SDL tells them until they
  // are unplugged, after each test.
  std::array<test_support::PadOutputs, 2> outputs_;
  std::vector<SDL_Joystick*> pads_;
  InputMap map_;
  std::vector<InputEvent> padEvents_;  // every pad event, for the window's next tick
};

using HeldButton = GamepadTest::Button;

TEST_F(GamepadTest, PadsTakeThePlayersInTheOrderTheyArriveAndALeavingPadFreesItsPlayer) {
  const SDL_JoystickID first = Plug();
  const SDL_JoystickID second = Plug();
  EXPECT_EQ(PlayerOfPad(first), 1);
  EXPECT_EQ(PlayerOfPad(second), 2);

  Unplug(first);
  EXPECT_EQ(PlayerOfPad(first), 0);
  EXPECT_EQ(PlayerOfPad(second), 2) << "the pad that stayed must keep its player";

  const SDL_JoystickID third = Plug();
  EXPECT_EQ(PlayerOfPad(third), 1) << "the freed player goes to the next pad";
  EXPECT_EQ(Press(third, SDL_CONTROLLER_BUTTON_DPAD_UP), (Turns{{1, 1}}));
  EXPECT_EQ(Press(second, SDL_CONTROLLER_BUTTON_DPAD_UP), (Turns{{2, 1}}));
}

TEST_F(GamepadTest, AFifthPadWaitsAndTakesTheFirstPlayerFreedWhileItWaits) {
  std::vector<SDL_JoystickID> pads;
  for (int n = 1; n <= 5; ++n) pads.push_back(Plug());
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(PlayerOfPad(pads[static_cast<std::size_t>(n - 1)]), n);
  const SDL_JoystickID waiting = pads[4];
  EXPECT_EQ(PlayerOfPad(waiting), 0);

  // While it waits it steers nobody and holds nothing down.
  EXPECT_EQ(Press(waiting, SDL_CONTROLLER_BUTTON_DPAD_LEFT), Turns{});
  EXPECT_EQ(Stick(waiting, kFull, 0), Turns{});
  EXPECT_EQ(Stick(waiting, 0, 0), Turns{});
  SetButton(waiting, SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_FALSE(PadButtonHeld(HeldButton::Start));
  SetButton(waiting, SDL_CONTROLLER_BUTTON_START, false);

  Unplug(pads[2]);
  EXPECT_EQ(PlayerOfPad(waiting), 3);
  EXPECT_EQ(Press(waiting, SDL_CONTROLLER_BUTTON_DPAD_LEFT), (Turns{{3, 4}}));
}

TEST_F(GamepadTest, EachDPadDirectionAsksForItsTurnOncePerPressAndOtherButtonsForNone) {
  Plug();
  const SDL_JoystickID pad = Plug();  // player 2, so the player number shows
  const struct {
    SDL_GameControllerButton button;
    Turns turns;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {{2, 1}}},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {{2, 2}}},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {{2, 3}}},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {{2, 4}}},
      {SDL_CONTROLLER_BUTTON_A, {}},
      {SDL_CONTROLLER_BUTTON_B, {}},
      {SDL_CONTROLLER_BUTTON_START, {}},
      {SDL_CONTROLLER_BUTTON_BACK, {}},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {}},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
    EXPECT_EQ(SetButton(pad, c.button, true), c.turns);
    EXPECT_EQ(Pump(), Turns{}) << "a held button asked again";
    EXPECT_EQ(SetButton(pad, c.button, false), Turns{}) << "a release asked for a turn";
  }
}

TEST_F(GamepadTest, TheLeftStickAsksOncePerPushBeyondTheDeadZone) {
  const SDL_JoystickID pad = Plug();

  // A push that grows over several updates is one request.
  EXPECT_EQ(Stick(pad, 17000, 0), (Turns{{1, 2}}));
  EXPECT_EQ(Stick(pad, 25000, 1000), Turns{});
  EXPECT_EQ(Stick(pad, kFull, 0), Turns{});
  EXPECT_EQ(Stick(pad, 20000, -3000), Turns{});
  // Easing off, but not back to the centre, is still the same push.
  EXPECT_EQ(Stick(pad, 12000, 0), Turns{});
  EXPECT_EQ(Stick(pad, 0, 0), Turns{});
  // Back at the centre: the next push is a new request.
  EXPECT_EQ(Stick(pad, kFull, 0), (Turns{{1, 2}}));
  EXPECT_EQ(Stick(pad, 0, 0), Turns{});

  // Small movements around the centre ask for nothing.
  for (const auto& [x, y] :
       {std::pair{10000, 0}, {-12000, 0}, {0, 14000}, {0, -15000}, {11000, 11000}}) {
    SCOPED_TRACE(testing::Message() << "stick at (" << x << ", " << y << ")");
    EXPECT_EQ(Stick(pad, x, y), Turns{});
    EXPECT_EQ(Stick(pad, 0, 0), Turns{});
  }

  // The four directions, each by the stronger axis, y growing downwards.
  const struct {
    int x, y, direction;
  } pushes[] = {
      {0, -kFull - 1, 1}, {kFull, 0, 2},     {0, kFull, 3},      {-kFull - 1, 0, 4},
      {-9000, -30000, 1}, {30000, 20000, 2}, {-20000, 30000, 3}, {-30000, 29000, 4},
  };
  for (const auto& p : pushes) {
    SCOPED_TRACE(testing::Message() << "stick at (" << p.x << ", " << p.y << ")");
    EXPECT_EQ(Stick(pad, p.x, p.y), (Turns{{1, p.direction}}));
    EXPECT_EQ(Stick(pad, 0, 0), Turns{});
  }
}

TEST_F(GamepadTest, TheRightStickAndTheTriggersDoNotSteer) {
  const SDL_JoystickID pad = Plug();
  SDL_Joystick* j = Joystick(pad);
  for (const auto axis : {SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY,
                          SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) {
    SCOPED_TRACE(SDL_GameControllerGetStringForAxis(axis));
    SDL_JoystickSetVirtualAxis(j, axis, kFull);
    EXPECT_EQ(Pump(), Turns{});
    SDL_JoystickSetVirtualAxis(j, axis, 0);
    EXPECT_EQ(Pump(), Turns{});
  }
}

TEST_F(GamepadTest, StartAndBackAreHeldWhileAnySteeringPadHoldsThem) {
  const SDL_JoystickID first = Plug();
  const SDL_JoystickID second = Plug();
  EXPECT_FALSE(PadButtonHeld(HeldButton::Start));
  EXPECT_FALSE(PadButtonHeld(HeldButton::Back));

  SetButton(second, SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_TRUE(PadButtonHeld(HeldButton::Start));
  EXPECT_FALSE(PadButtonHeld(HeldButton::Back));
  SetButton(first, SDL_CONTROLLER_BUTTON_BACK, true);
  EXPECT_TRUE(PadButtonHeld(HeldButton::Back));
  SetButton(second, SDL_CONTROLLER_BUTTON_START, false);
  EXPECT_FALSE(PadButtonHeld(HeldButton::Start));
  EXPECT_TRUE(PadButtonHeld(HeldButton::Back));

  // A pad that leaves while holding a button holds it no longer.
  Unplug(first);
  EXPECT_FALSE(PadButtonHeld(HeldButton::Back));
}

// What the main window asks of a pad, carried out on it by the platform, as
// the game's desktop does.
TEST_F(GamepadTest, APadsLightsShowItsPlayerAndItShakesWhenAsked) {
  test_support::PadOutputs& outputs = outputs_[0];
  const SDL_JoystickID pad = Plug(&outputs);
  using Light = test_support::PadOutputs::Light;
  const struct {
    int player;
    Light colour;
    int index;  // SDL's: the player's number less one
  } cases[] = {
      {3, {0, 255, 255}, 2}, {1, {0, 255, 0}, 0}, {4, {255, 255, 0}, 3}, {0, {0, 0, 0}, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "player " << c.player);
    platform::ShowPlayerOnPad(pad, c.player, c.colour.red, c.colour.green, c.colour.blue);
    ASSERT_FALSE(outputs.playerIndices.empty());
    EXPECT_EQ(outputs.playerIndices.back(), c.index);
    ASSERT_FALSE(outputs.lights.empty());
    EXPECT_EQ(outputs.lights.back(), c.colour);
  }
  outputs.rumbles.clear();
  platform::RumblePad(pad);
  ASSERT_FALSE(outputs.rumbles.empty());
  EXPECT_GT(outputs.rumbles.front().first, 0);
  EXPECT_GT(outputs.rumbles.front().second, 0);

  // A pad with neither lights nor rumble, and one long gone, are left alone.
  const SDL_JoystickID plain = Plug();
  platform::ShowPlayerOnPad(plain, 2, 255, 128, 255);
  platform::RumblePad(plain);
  const std::size_t lights = outputs.lights.size();
  platform::ShowPlayerOnPad(pad + 100, 2, 255, 128, 255);
  platform::RumblePad(pad + 100);
  EXPECT_EQ(outputs.lights.size(), lights);
}

// The main window decides, the platform lights the pad: the pad's player as
// the window reads its arrival, and anew when the settings' choice moves it.
class ForwardingDesktop final : public display::Desktop {
 public:
  void Beep() override {}
  void Play(display::Sound) override {}
  void Hum(bool) override {}
  std::string KeyName(KeyPosition) override { return {}; }
  void ShowPadPlayer(int pad, int player, Rgb colour) override {
    platform::ShowPlayerOnPad(pad, player, colour.r, colour.g, colour.b);
  }
  void Rumble(int pad) override { platform::RumblePad(pad); }
};

TEST_F(GamepadTest, ThePadsLightsFollowThePlayerTheWindowGivesIt) {
  ForwardingDesktop desktop;
  std::string error;
  const auto window = display::MainWindow::Create(test_support::PlainContent(), desktop, error);
  ASSERT_NE(window, nullptr) << error;
  test_support::PadOutputs& first = outputs_[0];
  test_support::PadOutputs& second = outputs_[1];
  Plug(&first);
  Plug(&second);
  window->Read({std::exchange(padEvents_, {}), {}});
  using Light = test_support::PadOutputs::Light;
  ASSERT_FALSE(first.lights.empty());
  ASSERT_FALSE(second.lights.empty());
  EXPECT_EQ(first.playerIndices.back(), 0);
  EXPECT_EQ(first.lights.back(), (Light{0, 255, 0}));
  EXPECT_EQ(second.playerIndices.back(), 1);
  EXPECT_EQ(second.lights.back(), (Light{255, 128, 255}));

  window->ChoosePad(4, 2);
  window->Read({});
  EXPECT_EQ(first.playerIndices.back(), 0);
  EXPECT_EQ(second.playerIndices.back(), 3);
  EXPECT_EQ(second.lights.back(), (Light{255, 255, 0}));
}

class PadInGameTest : public GamepadTest {
 protected:
  void SetUp() override {
    GamepadTest::SetUp();
    if (IsSkipped()) return;
    std::string error;
    window_ = display::MainWindow::Create(test_support::PlainContent(), desktop_, error);
    ASSERT_NE(window_, nullptr) << error;
    game_.LoadPlayerColours();
  }

  // What the event loop and the main window do with a pad's events: every
  // turn goes in as that player's own steering key.
  void DeliverTurns(const Turns& turns) {
    for (const auto& [player, direction] : turns) {
      game_.Form_KeyDown(
          static_cast<std::int16_t>(SteeringKeyCode(player, static_cast<Heading>(direction))), 0);
    }
  }

  // One tick as the main window reads it: the pads' events since the last
  // tick, and the buttons they hold now, as the event loop hands them on.
  // Their turns went into the game as they came (DeliverTurns), so the
  // window's key-downs are left out.
  void Tick(int heldKey = 0) {
    TickInput input{std::exchange(padEvents_, {}), {}};
    input.now.foreground = true;
    platform::AddHeldButtons(input.now);
    GameTick tick = window_->Read(input).tick;
    std::erase_if(tick.events,
                  [](const TickEvent& event) { return std::holds_alternative<KeyDown>(event); });
    if (heldKey != 0) tick.keys.Hold(heldKey);
    game_.Tick(tick);
  }

  void TickHolding(int key) { Tick(key); }

  const std::string& Queue(int player) { return game_.Model().Players(player).KeyQueue; }

  test_support::RecordingDesktop desktop_;
  std::unique_ptr<display::MainWindow> window_;
  Game game_;
};

TEST_F(PadInGameTest, ADPadPressQueuesItsPlayersTurnFoldedLikeAKeyAndOnlyWhilePlaying) {
  const SDL_JoystickID first = Plug();
  const SDL_JoystickID second = Plug();

  DeliverTurns(Press(first, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
  EXPECT_EQ(Queue(1), "") << "a turn asked for while Idle";

  TickHolding(vk::kF2);
  ASSERT_EQ(game_.State(), GameState::Playing);

  DeliverTurns(Press(first, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
  DeliverTurns(Press(first, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
  DeliverTurns(Press(second, SDL_CONTROLLER_BUTTON_DPAD_UP));
  EXPECT_EQ(Queue(1), "3") << "two presses of one direction fold into one request";
  EXPECT_EQ(Queue(2), "1");
  DeliverTurns(Stick(first, 0, kFull));
  DeliverTurns(Stick(first, 0, 0));
  EXPECT_EQ(Queue(1), "3") << "the stick's push folds with the D-pad's like a key";
  DeliverTurns(Stick(first, -kFull - 1, 0));
  EXPECT_EQ(Queue(1), "34");

  // The next tick takes the first request: player 1 heads down from (3, 2).
  Tick();
  EXPECT_EQ(game_.Model().Players(1).Direction, kDown);
  EXPECT_EQ(game_.Model().Players(1).Y, 3);
  EXPECT_EQ(Queue(1), "4");

  // Pads coming and going mid-round change nothing in the game.
  Unplug(second);
  const SDL_JoystickID third = Plug();
  DeliverTurns(Pump());
  EXPECT_EQ(game_.State(), GameState::Playing);
  EXPECT_EQ(Queue(1), "4");
  DeliverTurns(Press(third, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
  EXPECT_EQ(Queue(2), "2") << "the third pad took over player 2 and steers it";
}

TEST_F(PadInGameTest, StartActsAsSpaceAndBackAsPWhileHeldAtATickOrPressedSinceTheLast) {
  const SDL_JoystickID pad = Plug();

  // Before any game was chosen Start starts nothing, as SPACE does not.
  SetButton(pad, SDL_CONTROLLER_BUTTON_START, true);
  Tick();
  EXPECT_EQ(game_.State(), GameState::Idle);
  SetButton(pad, SDL_CONTROLLER_BUTTON_START, false);

  TickHolding(vk::kF2);
  ASSERT_EQ(game_.State(), GameState::Playing);
  SetButton(pad, SDL_CONTROLLER_BUTTON_BACK, true);
  Tick();
  EXPECT_EQ(game_.State(), GameState::Paused);
  EXPECT_EQ(game_.Texts().Caption, "Zorbicle - Paused - Press [SPACE] to continue...");
  SetButton(pad, SDL_CONTROLLER_BUTTON_BACK, false);

  SetButton(pad, SDL_CONTROLLER_BUTTON_START, true);
  Tick();
  EXPECT_EQ(game_.State(), GameState::Playing) << "Start resumes as SPACE does";
  SetButton(pad, SDL_CONTROLLER_BUTTON_START, false);
  Tick();
  EXPECT_EQ(game_.State(), GameState::Playing) << "Start let go resumed nothing more";

  // Pressed and released between two ticks, Back and Start still count at
  // the next tick, as a key tapped between two ticks does.
  SetButton(pad, SDL_CONTROLLER_BUTTON_BACK, true);
  SetButton(pad, SDL_CONTROLLER_BUTTON_BACK, false);
  Tick();
  EXPECT_EQ(game_.State(), GameState::Paused);
  SetButton(pad, SDL_CONTROLLER_BUTTON_START, true);
  SetButton(pad, SDL_CONTROLLER_BUTTON_START, false);
  Tick();
  EXPECT_EQ(game_.State(), GameState::Playing);

  // With no turns the round soon ends; Start then starts the next one.
  for (int tick = 0; tick < 100 && game_.State() == GameState::Playing; ++tick) Tick();
  ASSERT_EQ(game_.State(), GameState::Idle);
  Tick();
  EXPECT_EQ(game_.State(), GameState::Idle);
  SetButton(pad, SDL_CONTROLLER_BUTTON_START, true);
  Tick();
  EXPECT_EQ(game_.State(), GameState::Playing) << "Start starts the next round as SPACE does";
}

}  // namespace
}  // namespace zorbicle

namespace zorbicle {
namespace {

// A user's mapping file, named by SDL_GAMECONTROLLERCONFIG_FILE, makes a
// joystick SDL knows nothing of a pad the game steers with; a file that
// cannot be read, or a line of it that is no mapping, is told in one line and
// the game goes on.
TEST(PadMappings, AUsersMappingFileMakesAPlainJoystickAPad) {
  const std::string path = testing::TempDir() + "zorbicle-pad-mappings.txt";
  const struct {
    const char* what;
    bool written;
    const char* lineAfter;  // a line after the mapping, or null
    const char* warning;    // in the line told; empty: none
    bool steers;
  } cases[] = {
      {"a good file", true, nullptr, "", true},
      {"another system's line is passed over", true,
       "03000000aaaa0000bbbb000000000000,elsewhere,a:b0,platform:Windows,", "", true},
      {"a line that is no mapping", true, "not a mapping at all", "line 3 is no pad mapping", true},
      {"no file at all", false, nullptr, "cannot read the pad mappings in", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    if (SDL_NumJoysticks() > 0) {
      SDL_Quit();
      GTEST_SKIP() << "a joystick is plugged in";
    }
    // A plain joystick: eight buttons and two axes, no controller of SDL's.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = 2;
    desc.nbuttons = 8;
    desc.vendor_id = 0x1234;
    desc.product_id = 0x5678;
    desc.name = "plain stick";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_FALSE(SDL_IsGameController(index)) << "SDL mapped the plain stick by itself";
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    std::remove(path.c_str());
    if (c.written) {
      std::ofstream file(path);
      file << "# Start on button 5, the D-pad on buttons 0 to 3\n"
           << guid << ",plain stick,start:b5,back:b6,dpup:b0,dpright:b1,dpdown:b2,dpleft:b3,"
           << "leftx:a0,lefty:a1,platform:" << SDL_GetPlatform() << ",\n";
      if (c.lineAfter != nullptr) file << c.lineAfter << '\n';
    }
    setenv("SDL_GAMECONTROLLERCONFIG_FILE", path.c_str(), 1);
    std::string warning;
    EXPECT_TRUE(platform::StartGamepads(warning));
    if (*c.warning == '\0') {
      EXPECT_EQ(warning, "");
    } else {
      EXPECT_NE(warning.find(c.warning), std::string::npos) << warning;
      EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;
    }
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    InputMap map;
    const auto pump = [&map] {
      std::vector<display::GameInput> inputs;
      SDL_Event event;
      while (SDL_PollEvent(&event)) {
        if (const auto pad = platform::PadEventOf(event)) map.Translate(*pad, inputs);
      }
      return inputs;
    };
    pump();
    const SDL_JoystickID id = SDL_JoystickInstanceID(stick);
    EXPECT_EQ(map.PlayerOfPad(id), c.steers ? 1 : 0);
    SDL_JoystickSetVirtualButton(stick, 3, 1);
    EXPECT_EQ(pump(), c.steers ? std::vector<display::GameInput>{InputMap::TurnOf(1, kLeft)}
                               : std::vector<display::GameInput>{});
    SDL_JoystickSetVirtualButton(stick, 5, 1);
    pump();
    InputState now;
    platform::AddHeldButtons(now);
    EXPECT_EQ(map.HeldCodes(now).test(vk::kSpace), c.steers) << "button 5 is Start, as SPACE";

    platform::StopGamepads();
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    unsetenv("SDL_GAMECONTROLLERCONFIG_FILE");
    SDL_Quit();
  }
  std::remove(path.c_str());
}

}  // namespace
}  // namespace zorbicle
