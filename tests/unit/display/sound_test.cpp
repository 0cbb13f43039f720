// The game's sounds as the window asks the desktop for them: each event of a
// tick its own sound, the engine's hum while a round is played, nothing at
// all while the sounds are off, and M switching them. Beside them what a pad
// is told: its player's number and colour, and a shake when that player
// crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/main_window.h"
#include "display/play_screen.h"
#include "display/replay_screen.h"
#include "engine/keys.h"
#include "engine/recording.h"
#include "tests/support/stand_in_desktop.h"

namespace zorbicle::display {
namespace {

using K = KeyPosition;
using test_support::RecordingDesktop;

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    form_ = MainWindow::Create(test_support::PlainContent(), desktop_, error);
    ASSERT_NE(form_, nullptr) << error;
    Restart({});
    now_.foreground = true;
    now_.numLock = true;
  }

  void Restart(const MatchSetup& setup) {
    screen_ = std::make_unique<PlayScreen>(*form_, desktop_, setup);
  }

  WindowUpdate Tick(std::vector<InputEvent> events = {}) {
    return test_support::RunTick(*screen_, *form_, desktop_, {std::move(events), now_});
  }
  WindowUpdate TickHolding(K key) {
    now_.held.set(static_cast<std::size_t>(key));
    const WindowUpdate update = Tick();
    now_.held.reset(static_cast<std::size_t>(key));
    return update;
  }
  static KeyEvent Press(K key) { return KeyEvent{key, true}; }

  // F2, player 1 (along the top edge) turns up into it on the round's third
  // tick, and the round plays out; the hum as the desktop had it after each tick.
  std::vector<bool> PlayARound() {
    std::vector<bool> hum;
    TickHolding(K::kF2);
    hum.push_back(desktop_.humming);
    for (int tick = 2; tick < 400 && State() != GameState::Idle; ++tick) {
      Tick(tick == 3 ? std::vector<InputEvent>{Press(Letter('W'))} : std::vector<InputEvent>{});
      hum.push_back(desktop_.humming);
    }
    return hum;
  }

  GameState State() const { return screen_->TheMatch().TheGame().State(); }
  const std::string& Result() const { return screen_->TheMatch().TheGame().Texts().Label2; }
  std::size_t Count(Sound sound) const {
    return static_cast<std::size_t>(
        std::count(desktop_.sounds.begin(), desktop_.sounds.end(), sound));
  }

  RecordingDesktop desktop_;
  std::unique_ptr<MainWindow> form_;
  std::unique_ptr<PlayScreen> screen_;
  InputState now_;
};

TEST_F(SoundTest, OffUntilAskedForAndThenNothingAtAll) {
  EXPECT_FALSE(form_->SoundOn());
  PlayARound();
  ASSERT_EQ(State(), GameState::Idle);
  EXPECT_TRUE(desktop_.sounds.empty());
  EXPECT_FALSE(desktop_.humming);
}

// The round starts, player 1 turns, and the computer's player 2 outlives
// him: each event its sound, in the order the round had them.
TEST_F(SoundTest, EachEventOfARoundMakesItsSound) {
  MatchSetup setup;
  setup.computers[1] = Skill::kHard;
  Restart(setup);
  form_->SetSound(true);
  const std::vector<bool> hum = PlayARound();
  ASSERT_EQ(Result(), "Player 2 wins!");
  ASSERT_GE(desktop_.sounds.size(), 4u);
  EXPECT_EQ(desktop_.sounds.front(), Sound::kRoundStart);
  EXPECT_EQ(desktop_.sounds.back(), Sound::kRoundWon);
  EXPECT_EQ(Count(Sound::kRoundStart), 1u);
  EXPECT_EQ(Count(Sound::kRoundWon), 1u);
  EXPECT_EQ(Count(Sound::kCrash), 1u);
  EXPECT_GE(Count(Sound::kTurn), 1u);
  // The hum from the round's first tick to its last, and not after it.
  EXPECT_TRUE(std::all_of(hum.begin(), hum.end() - 1, [](bool on) { return on; }));
  EXPECT_FALSE(hum.back());
}

// Heads dying together leave no winner: the crash, but no fanfare.
TEST_F(SoundTest, ARoundWithNoWinnerHasNoFanfare) {
  form_->SetSound(true);
  TickHolding(K::kF2);
  for (int tick = 2; tick < 400 && State() != GameState::Idle; ++tick) Tick();
  ASSERT_EQ(Result(), "No-one wins!");
  EXPECT_EQ(Count(Sound::kRoundWon), 0u);
  EXPECT_EQ(Count(Sound::kCrash), 1u) << "one crash sound for the heads dying in one tick";
  EXPECT_EQ(Count(Sound::kTurn), 0u);
}

TEST_F(SoundTest, MSwitchesTheSoundsAndStillReachesTheGame) {
  const WindowInput read = form_->Read({{Press(Letter('M'))}, now_});
  EXPECT_TRUE(form_->SoundOn());
  EXPECT_EQ(read.tick.events.size(), 1u) << "M's key-down did not reach the game";

  TickHolding(K::kF2);
  EXPECT_EQ(desktop_.sounds, std::vector<Sound>{Sound::kRoundStart});
  EXPECT_TRUE(desktop_.humming);

  // Off in the middle of a round: the hum stops at once, and a turn is silent.
  Tick({Press(Letter('M'))});
  EXPECT_FALSE(desktop_.humming);
  Tick({Press(Letter('S'))});
  ASSERT_EQ(State(), GameState::Playing);
  EXPECT_EQ(desktop_.sounds.size(), 1u);

  // A held M's repeats switch nothing.
  Tick({Press(Letter('M')), KeyEvent{Letter('M'), true, true}});
  EXPECT_TRUE(form_->SoundOn());
  EXPECT_TRUE(desktop_.humming);
}

// The key that takes F1's help down does nothing else: M then switches no
// sound.
TEST_F(SoundTest, MTakingDownTheHelpSwitchesNothing) {
  Tick({Press(K::kF1)});
  ASSERT_TRUE(form_->HelpShown());
  Tick({Press(Letter('M'))});
  EXPECT_FALSE(form_->HelpShown());
  EXPECT_FALSE(form_->SoundOn());
  Tick({Press(Letter('M'))});
  EXPECT_TRUE(form_->SoundOn());
}

// R plays the round again with its sounds, as it sounded the first time.
TEST_F(SoundTest, ARoundPlayedAgainSoundsAsItDid) {
  form_->SetSound(true);
  PlayARound();
  const std::vector<Sound> first = std::exchange(desktop_.sounds, {});
  Tick({Press(Letter('R'))});
  for (int tick = 0; tick < 400 && screen_->Replaying(); ++tick) Tick();
  EXPECT_EQ(desktop_.sounds, first);
  EXPECT_FALSE(desktop_.humming);
}

// Stopping a round played again stops its hum: the game it goes back to
// stands idle.
TEST_F(SoundTest, StoppingARoundPlayedAgainStopsItsHum) {
  form_->SetSound(true);
  PlayARound();
  Tick({Press(Letter('R'))});
  Tick();
  ASSERT_TRUE(screen_->Replaying());
  ASSERT_TRUE(desktop_.humming);
  Tick({Press(Letter('R'))});
  EXPECT_FALSE(screen_->Replaying());
  EXPECT_FALSE(desktop_.humming);
}

// F1 over a round played again: the round waits under the help with its
// hum stopped, the key that takes the help down (R here) stops nothing, and
// the round then plays on to its end sounding as it did.
TEST_F(SoundTest, TheHelpOverARoundPlayedAgainHoldsItStillAndQuiet) {
  form_->SetSound(true);
  PlayARound();
  const std::vector<Sound> first = std::exchange(desktop_.sounds, {});
  Tick({Press(Letter('R'))});
  Tick();
  ASSERT_TRUE(screen_->Replaying());
  ASSERT_TRUE(desktop_.humming);

  Tick({Press(K::kF1)});
  ASSERT_TRUE(form_->HelpShown());
  for (int tick = 0; tick < 50; ++tick) {
    EXPECT_FALSE(desktop_.humming) << "tick " << tick << " under the help";
    Tick();
  }
  EXPECT_TRUE(screen_->Replaying()) << "the round played again went on under the help";

  Tick({Press(Letter('R'))});
  EXPECT_FALSE(form_->HelpShown());
  ASSERT_TRUE(screen_->Replaying()) << "the key that took the help down stopped the replay";
  EXPECT_TRUE(desktop_.humming);
  for (int tick = 0; tick < 400 && screen_->Replaying(); ++tick) Tick();
  EXPECT_EQ(desktop_.sounds, first);
  EXPECT_FALSE(desktop_.humming);
}

PadEvent PadCame(int pad, bool came = true) {
  PadEvent event;
  event.kind = came ? PadEvent::Kind::kAdded : PadEvent::Kind::kRemoved;
  event.pad = pad;
  return event;
}

// The pads' lights follow who steers, and the pad of the player who crashes
// shakes, sounds on or off; a round played again shakes nobody.
TEST_F(SoundTest, APadShowsItsPlayerAndShakesWhenThatPlayerCrashes) {
  using Shown = RecordingDesktop::PadPlayer;
  constexpr Rgb kGreen = kPlayerColours[0], kPink = kPlayerColours[1];
  Tick({PadCame(7), PadCame(9)});
  EXPECT_EQ(desktop_.padPlayers, (std::vector<Shown>{{7, 1, kGreen}, {9, 2, kPink}}));

  PlayARound();
  ASSERT_EQ(Result(), "Player 2 wins!");
  EXPECT_EQ(desktop_.rumbles, std::vector<int>{7}) << "player 1 crashed, player 2 did not";

  Tick({PadCame(9, false)});
  Tick({Press(Letter('R'))});
  for (int tick = 0; tick < 400 && screen_->Replaying(); ++tick) Tick();
  EXPECT_EQ(desktop_.rumbles, std::vector<int>{7});

  // A pad chosen for player 1 moves the pad there to another player, and the
  // lights follow.
  desktop_.padPlayers.clear();
  form_->ChoosePad(1, 2);
  Tick({PadCame(12)});
  EXPECT_EQ(desktop_.padPlayers, (std::vector<Shown>{{7, 2, kPink}, {12, 1, kGreen}}));
}

// A recording played back sounds as the game did; paused, it is quiet.
TEST_F(SoundTest, ARecordingPlayedBackSoundsAndIsQuietWhilePaused) {
  recording::Recording recording;
  GameTick f2;
  f2.keys.Hold(vk::kF2);
  f2.foreground = true;
  GameTick quiet;
  quiet.foreground = true;
  recording.runs = {{f2, 0}, {quiet, 100}};
  form_->SetSound(true);
  ReplayScreen replay(*form_, std::move(recording));
  const auto tick = [&](std::vector<InputEvent> events = {}) {
    replay.Tick({std::move(events), now_});
  };
  tick();
  EXPECT_EQ(desktop_.sounds, std::vector<Sound>{Sound::kRoundStart});
  EXPECT_TRUE(desktop_.humming);
  tick({Press(K::kSpace)});
  ASSERT_TRUE(replay.Paused());
  EXPECT_FALSE(desktop_.humming);
  tick({Press(K::kSpace)});
  EXPECT_TRUE(desktop_.humming);
  // Under F1's help too; SPACE taking the help down pauses nothing.
  tick({Press(K::kF1)});
  EXPECT_FALSE(desktop_.humming);
  tick({Press(K::kSpace)});
  EXPECT_FALSE(replay.Paused());
  EXPECT_TRUE(desktop_.humming);
  while (!replay.Ended()) tick();
  EXPECT_EQ(Count(Sound::kCrash), 1u);
  EXPECT_EQ(Count(Sound::kRoundStart), 1u);
  EXPECT_FALSE(desktop_.humming);
}

}  // namespace
}  // namespace zorbicle::display
