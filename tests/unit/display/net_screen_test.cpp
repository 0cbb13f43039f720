// Two windows playing one game over a network in one process: the host's
// F2 starts the game on both, the hidden message stays on its machine and
// holds nobody up, and a machine that leaves is told over the other's arena.
#include "display/net_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "display/layout.h"
#include "tests/support/stand_in_desktop.h"

namespace zorbicle::display {
namespace {

using K = KeyPosition;

// Packets handed straight across between two machines, a tick late.
struct Wire {
  // Each queue is named for the end that reads it and keeps packets in the order they were sent. A
  // packet waits here until its reader next delivers, so the order in which the machines tick
  // decides how old it is by then.
  std::deque<std::string> toHost, toJoiner;
  // Stops sending in both directions. Packets already queued are still delivered, because only
  // Send looks at this flag.
  bool cut = false;
};

class WireEnd final : public PacketLink {
 public:
  WireEnd(Wire& wire, bool host) : wire_(wire), host_(host) {}
  // Empties the whole queue in one go. The number passed with each packet is the sender's place:
  // the host hears from 1, the joiner from 0. A packet is popped only after Receive returns, so
  // the reference to it stays good during the call.
  void Deliver(net::Session& session) override {
    std::deque<std::string>& in = host_ ? wire_.toHost : wire_.toJoiner;
    for (; !in.empty(); in.pop_front()) session.Receive(host_ ? 1 : 0, in.front());
  }
  // Each end pushes onto the other's queue. With two machines there is only one possible receiver,
  // so only the bytes of an outgoing packet matter.
  void Send(std::vector<net::Outgoing> packets) override {
    if (wire_.cut) return;
    for (net::Outgoing& out : packets)
      (host_ ? wire_.toJoiner : wire_.toHost).push_back(std::move(out.bytes));
  }

 private:
  Wire& wire_;
  bool host_;
};

// One player's computer: its own desktop, window, screen and keyboard, sharing nothing with the
// other machine but the wire. The screen is given references to the link, the desktop and the
// window, so it is declared after them and destroyed before them.
struct Machine {
  explicit Machine(Wire& wire, bool host) : link(wire, host) {
    std::string error;
    form = MainWindow::Create(test_support::PlainContent(), desktop, error);
    EXPECT_NE(form, nullptr) << error;
    NetHooks hooks;
    // Shown word for word in the host's caption while it waits, which the caption test relies on.
    hooks.hosting = "hosting on 127.0.0.1:1, join code 000042";
    // Both sides must be given the same number, here 42. Only the host brings a match setup; the
    // joiner has no match to show until the host starts one.
    screen = std::make_unique<NetScreen>(
        *form, desktop, host ? net::Session::Host(42, MatchSetup{1}) : net::Session::Join(42), link,
        std::move(hooks));
    now.foreground = true;
    now.numLock = true;
  }

  WindowUpdate Tick(std::vector<InputEvent> events = {}) {
    // Keys in the held set stay down from tick to tick until a test resets them, while events last
    // for this one tick.
    const WindowUpdate update = screen->Tick({std::move(events), now});
    EXPECT_FALSE(update.boxDue) << "a box would stop this machine's loop, and every machine's game";
    return update;
  }
  const std::string& Caption() const { return form->Caption(); }

  WireEnd link;
  test_support::RecordingDesktop desktop;
  std::unique_ptr<MainWindow> form;
  std::unique_ptr<NetScreen> screen;
  InputState now;
};

class NetScreenTest : public ::testing::Test {
 protected:
  // The host ticks first, so what it sends is already queued when the joiner's turn comes, while
  // the joiner's packets wait for the next call. Once the joiner is gone its events are dropped.
  void Tick(std::vector<InputEvent> hostEvents = {}, std::vector<InputEvent> joinerEvents = {}) {
    host_.Tick(std::move(hostEvents));
    if (!joinerGone_) joiner_.Tick(std::move(joinerEvents));
  }
  // F2 on the host once both are in: a 2-player round on both.
  void StartRound() {
    // Joining takes a few exchanges of packets, so F2 must wait until the session counts two
    // machines. The ten ticks after it let the start reach the joiner. A failed ASSERT here leaves
    // only this helper, not the test that called it.
    for (int i = 0; i < 5; ++i) Tick();
    ASSERT_EQ(host_.screen->Session().Machines(), 2);
    host_.now.held.set(static_cast<std::size_t>(K::kF2));
    Tick();
    host_.now.held.reset(static_cast<std::size_t>(K::kF2));
    for (int i = 0; i < 10; ++i) Tick();
    ASSERT_NE(joiner_.screen->TheMatch(), nullptr);
    EXPECT_EQ(joiner_.screen->TheMatch()->TheGame().State(), GameState::Playing);
  }
  std::uint32_t Ticks(const Machine& m) const { return m.screen->Session().TicksRun(); }

  // Declared before the machines because both links keep a reference to it.
  Wire wire_;
  Machine host_{wire_, true};
  Machine joiner_{wire_, false};
  bool joinerGone_ = false;
};

TEST_F(NetScreenTest, CaptionsTellHowTheNetworkGameStands) {
  // The host ticks alone first, so nothing from the joiner can have arrived and the count is still
  // 1.
  host_.Tick();
  EXPECT_EQ(
      host_.Caption(),
      "Zorbicle - hosting on 127.0.0.1:1, join code 000042 - 1 machines in - F2 to F4 starts");
  Tick();
  Tick();
  EXPECT_EQ(joiner_.Caption(),
            "Zorbicle - in the game as player 2 - waiting for the host to start");
  StartRound();
  EXPECT_EQ(host_.Caption(), "Zorbicle - Playing - player 1");
  EXPECT_EQ(joiner_.Caption(), "Zorbicle - Playing - player 2");
}

TEST_F(NetScreenTest, TheHostLeavingEndsTheGameOnTheJoinerOnTheHostsLastTick) {
  StartRound();
  host_.Tick();  // a tick the joiner has yet to run when the goodbye comes
  host_.screen->Leave();
  // The host no longer ticks, so its count stands still. The joiner has to run the tick it is
  // behind before it ends the game, or the two counts would differ.
  for (int i = 0; i < 3; ++i) joiner_.Tick();
  EXPECT_EQ(Ticks(joiner_), Ticks(host_));
  EXPECT_EQ(joiner_.Caption(), "Zorbicle - the host left the game: the game is over");
  EXPECT_EQ(joiner_.form->Painter().Text(ControlId::kResult),
            "the host left the game: the game is over");
}

TEST_F(NetScreenTest, POnOneMachinePausesEveryoneAndTheCaptionSaysWho) {
  // Sound is turned on for both windows so that the hum can be seen to start with the round and
  // stop with the pause.
  host_.form->SetSound(true);
  joiner_.form->SetSound(true);
  StartRound();
  EXPECT_TRUE(host_.desktop.humming && joiner_.desktop.humming) << "no engine hum in the round";
  joiner_.now.held.set(static_cast<std::size_t>(K::kP));
  Tick();
  joiner_.now.held.reset(static_cast<std::size_t>(K::kP));
  for (int i = 0; i < 6; ++i) Tick();
  for (const Machine* m : {&host_, &joiner_}) {
    EXPECT_EQ(m->screen->TheMatch()->TheGame().State(), GameState::Paused);
    EXPECT_TRUE(m->Caption().starts_with(kCaptionPaused)) << m->Caption();
    EXPECT_NE(m->Caption().find("paused by player 2"), std::string::npos) << m->Caption();
    EXPECT_FALSE(m->desktop.humming) << "the hum goes on under the pause";
  }
  // The host resumes a pause that player 2 made: SPACE works from either machine.
  host_.now.held.set(static_cast<std::size_t>(K::kSpace));
  Tick();
  host_.now.held.reset(static_cast<std::size_t>(K::kSpace));
  for (int i = 0; i < 6; ++i) Tick();
  EXPECT_EQ(joiner_.Caption(), "Zorbicle - Playing - player 2");
}

TEST_F(NetScreenTest, TheHiddenMessageStaysOnItsMachineAndHoldsNobodyUp) {
  StartRound();
  // The limit keeps a round that never ends from hanging the test; the ASSERT below tells the two
  // ways out apart.
  for (int i = 0; i < 200 && host_.screen->TheMatch()->TheGame().State() != GameState::Idle; ++i)
    Tick();
  ASSERT_EQ(host_.screen->TheMatch()->TheGame().State(), GameState::Idle);

  // The point is 100 right and 20 down from the logo's top-left pixel at 1, 301.
  Tick({}, {MouseDownEvent{2, kShiftBit | kCtrlBit, 101, 321}});
  EXPECT_EQ(joiner_.desktop.beeps, 1);
  for (const K key : {K::kQ, K::kZ, K::kX}) joiner_.now.held.set(static_cast<std::size_t>(key));
  const std::uint32_t before = Ticks(host_);
  for (int i = 0; i < 20; ++i) Tick();
  for (const K key : {K::kQ, K::kZ, K::kX}) joiner_.now.held.reset(static_cast<std::size_t>(key));
  EXPECT_TRUE(joiner_.Caption().starts_with(std::string(MainWindow::HiddenMessageTitle())))
      << joiner_.Caption();
  EXPECT_NE(joiner_.Caption().find("Thank you for playing"), std::string::npos);
  EXPECT_FALSE(host_.Caption().starts_with(std::string(MainWindow::HiddenMessageTitle())));
  // Both bounds start from the host's count before the message. Of 20 ticks the host may miss 2;
  // the joiner may end up to 5 short, which leaves room for its running behind the host.
  EXPECT_GE(Ticks(host_), before + 18) << "the message held the host up";
  EXPECT_GE(Ticks(joiner_), before + 15) << "the message held its own machine's game up";

  // Any key puts it away.
  Tick({}, {KeyEvent{K::kA, true, false}});
  Tick();
  EXPECT_EQ(joiner_.Caption(), "Zorbicle - player 2");
}

TEST_F(NetScreenTest, AMachineLeavingIsToldOverTheArenaAndTheGameGoesOn) {
  StartRound();
  wire_.cut = true;  // the joiner's link is lost
  joinerGone_ = true;
  const std::uint32_t before = Ticks(host_);
  // The host hears nothing more and has to give the joiner up by itself. Running at least 8 of
  // these 25 ticks leaves up to 17 for waiting before the computer takes over.
  for (int i = 0; i < 25; ++i) Tick();
  EXPECT_EQ(host_.form->Painter().Text(ControlId::kResult),
            "player 2 left: the computer steers player 2");
  EXPECT_TRUE(host_.form->Painter().Visible(ControlId::kResult));
  EXPECT_TRUE(host_.screen->TheMatch()->Seats().IsComputer(2));
  EXPECT_GE(Ticks(host_), before + 8);
}

bool SamePixels(const Image& a, const Image& b) {
  // Sizes are compared first because std::equal reads as many pixels from b as a's row has.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    if (!std::equal(a.Row(y), a.Row(y) + a.Width(), b.Row(y))) return false;
  }
  return true;
}

// A turn on this keyboard shows at the next tick, before the machines have
// agreed on it; the other machine's turn shows once its part is in, the
// ticks since played again; and once the round is over both windows show the
// same arena, pixel for pixel, and both played the round's sounds.
TEST_F(NetScreenTest, OwnTurnsShowAtOnceAndBothArenasEndAlike) {
  host_.form->SetSound(true);
  joiner_.form->SetSound(true);
  StartRound();
  const auto heading = [](const Match* match, int player) {
    return match->TheGame().Model().Players(player).Direction;
  };
  Tick({}, {KeyEvent{K::kK}});  // player 2 down
  EXPECT_EQ(heading(joiner_.screen->ShownMatch(), 2), kDown);
  // TheMatch holds what the machines have agreed on and ShownMatch what the window draws. If the
  // agreed match had turned already, the check above would prove nothing about showing a turn
  // early.
  EXPECT_NE(heading(joiner_.screen->TheMatch(), 2), kDown)
      << "the machines agreed at once: nothing to show ahead of them";
  Tick({KeyEvent{K::kS}}, {});  // player 1 down
  EXPECT_EQ(heading(host_.screen->ShownMatch(), 1), kDown);
  for (int i = 0; i < 8; ++i) Tick();
  EXPECT_EQ(heading(joiner_.screen->ShownMatch(), 1), kDown) << "the host's turn never showed";
  for (int i = 0; i < 300 && joiner_.screen->TheMatch()->TheGame().State() != GameState::Idle; ++i)
    Tick();
  // The joiner reached the end of the round; these ticks let the host get there too and let both
  // shown matches catch up with the agreed ones before they are compared.
  for (int i = 0; i < 8; ++i) Tick();
  ASSERT_EQ(host_.screen->TheMatch()->TheGame().State(), GameState::Idle);
  EXPECT_EQ(host_.screen->ShownMatch()->TheGame().Texts().Score,
            host_.screen->TheMatch()->TheGame().Texts().Score);
  EXPECT_TRUE(SamePixels(host_.form->Canvas().Pixels(), joiner_.form->Canvas().Pixels()))
      << "the two arenas differ";
  for (const Machine* m : {&host_, &joiner_}) {
    const std::vector<Sound>& heard = m->desktop.sounds;
    for (const Sound sound : {Sound::kRoundStart, Sound::kTurn, Sound::kCrash}) {
      EXPECT_NE(std::find(heard.begin(), heard.end(), sound), heard.end())
          << "sound " << static_cast<int>(sound) << " never played";
    }
  }
}

// A joiner's first pad steers that machine's player, not player 1, and shakes
// when its player crashes.
TEST_F(NetScreenTest, AJoinersPadSteersItsOwnPlayerAndShakesOnItsCrash) {
  // The pad is plugged in before the round starts. Its button later goes down and up within one
  // tick, and the turn must still count.
  Tick({}, {PadEvent{PadEvent::Kind::kAdded, 9}});
  StartRound();
  Tick({}, {PadEvent{PadEvent::Kind::kButtonDown, 9, PadButton::kDpadDown},
            PadEvent{PadEvent::Kind::kButtonUp, 9, PadButton::kDpadDown}});
  EXPECT_EQ(joiner_.screen->ShownMatch()->TheGame().Model().Players(2).Direction, kDown);
  for (int i = 0; i < 300 && joiner_.screen->TheMatch()->TheGame().State() != GameState::Idle; ++i)
    Tick();
  ASSERT_TRUE(joiner_.screen->TheMatch()->TheGame().Model().Players(2).Dead);
  // Comparing the whole list checks both the pad, number 9, and that it shook exactly once.
  EXPECT_EQ(joiner_.desktop.rumbles, std::vector<int>{9}) << "the pad did not shake once";
  EXPECT_TRUE(host_.desktop.rumbles.empty());
}

}  // namespace
}  // namespace zorbicle::display
