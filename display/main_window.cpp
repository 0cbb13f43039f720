#include "display/main_window.h"

#include <utility>

#include "assets/assets.h"
#include "display/hidden_message.h"
#include "display/layout.h"
#include "engine/keys.h"
#include "engine/steering.h"
#include "platform/beep.h"
#include "platform/gamepads.h"
#include "platform/keyboard.h"
#include "platform/message_box.h"
#include "platform/pictures.h"

namespace zorbicle::display {

namespace {

Image Decode(assets::Blob blob) { return platform::DecodeBmp(blob.data, blob.size); }

std::string PlayerLabel(const char* row, int n) { return std::string(row) + "(" + std::to_string(n) + ")"; }

}  // namespace

WindowContent LoadWindowContent(int scale) {
  WindowContent content;
  content.canvas = std::make_unique<ArenaImage>([] { return Decode(assets::ArenaBackground()); });
  content.painter = WindowPainter::Create({Decode(assets::SidePanelTexture()), Decode(assets::Logo())},
                                          *content.canvas, scale, content.error);
  content.icons = {Decode(assets::Icon32()), Decode(assets::Icon16())};
  return content;
}

std::unique_ptr<MainWindow> MainWindow::Create(platform::Window& window, WindowContent content,
                                               std::string& error) {
  if (content.painter == nullptr) {
    error = content.error;
    return nullptr;
  }
  window.SetIcons(content.icons);
  std::unique_ptr<MainWindow> form(new MainWindow(window, std::move(content)));
  form->Form_Load();
  return form;
}

MainWindow::MainWindow(platform::Window& window, WindowContent content)
    : window_(window),
      canvas_(std::move(content.canvas)),
      painter_(std::move(content.painter)),
      game_(*this, *canvas_),
      caption_(kCaptionIdle) {}

void MainWindow::Form_Load() {
  hiddenMessage_ = UnscrambleMessage(ScrambledMessage);
  game_.LoadPlayerColours();  // PulseStep = 0 and the colour table
  painter_->SetLeft(FindControl("Label7"), FindPanel(PanelId::Picture4).outer.w);
  for (int n = 1; n <= kMaxPlayers; ++n) {
    const PlayerInfo& player = game_.Model().Players(n);
    const Rgb colour{static_cast<std::uint8_t>(player.Red), static_cast<std::uint8_t>(player.Green),
                     static_cast<std::uint8_t>(player.Blue)};
    for (const char* row : {"Player", "Score", "Label22"}) {
      painter_->SetColour(FindControl(PlayerLabel(row, n)), colour);
    }
  }
  window_.SetTitle(caption_);
  window_.CentreOnScreen();
}

// One tick, in every state: the hidden message, the credits, then the game.
void MainWindow::Timer1_Timer() {
  CheckHiddenMessage();
  ScrollCredits();
  game_.Tick();
  ShowGame();
  Present();
}

void MainWindow::CheckHiddenMessage() {
  const ChordConditions chord{game_.State() == GameState::Idle, IsForeground(),
                              KeyIsDown(vk::kQ), KeyIsDown(vk::kZ), KeyIsDown(vk::kX),
                              hiddenMessageArmed_};
  if (!HiddenMessageDue(chord)) return;
  // The tick waits for the box; the clock drops the ticks it misses.
  platform::ShowWarning(window_, std::string(kHiddenMessageTitle), hiddenMessage_,
                        [this] { OnExposed(); });
}

void MainWindow::ScrollCredits() {
  static const std::size_t label7 = FindControl("Label7");
  painter_->SetLeft(label7, NextCreditsLeft(painter_->Left(label7), painter_->Width(label7),
                                            FindPanel(PanelId::Picture4).outer.w));
}

void MainWindow::OnKeyDown(int keyCode, int shift) {
  // The arena canvas holds the keyboard focus; it passes every key on.
  Picture1_KeyDown(keyCode, shift);
}

// A pad's turn goes in as that player's own steering key: the same queue,
// the same folding, and only while a round is playing.
void MainWindow::OnPadTurn(int player, int direction) {
  if (player < 1 || player > kMaxPlayers || direction < kUp || direction > kLeft) return;
  Picture1_KeyDown(SteeringKeyCode(player, static_cast<Heading>(direction)), 0);
}

void MainWindow::Form_KeyDown(int KeyCode, int Shift) {
  game_.Form_KeyDown(static_cast<std::int16_t>(KeyCode), static_cast<std::int16_t>(Shift));
}

void MainWindow::OnMouseDown(int button, int shift, int x, int y) {
  const int scale = painter_->Scale();
  const Rect inner = FindPanel(PanelId::Picture2).Inner();
  const Rect logo = Controls()[FindControl("Image1")].box;
  const int X = x / scale - inner.x - logo.x;
  const int Y = y / scale - inner.y - logo.y;
  if (X >= 0 && Y >= 0 && X < logo.w && Y < logo.h) Image1_MouseDown(button, shift, X, Y);
}

void MainWindow::Image1_MouseDown(int Button, int Shift, int /*X*/, int /*Y*/) {
  if (!ArmsHiddenMessage(Button, Shift)) return;
  platform::Beep();
  hiddenMessageArmed_ = true;
}

void MainWindow::ShowGame() {
  const WindowTexts& texts = game_.Texts();
  if (texts.Caption != caption_) {
    caption_ = texts.Caption;
    window_.SetTitle(caption_);
  }
  static const std::size_t label2 = FindControl("Label2");
  painter_->SetText(label2, texts.Label2);
  painter_->SetVisible(label2, texts.Label2Visible);
  for (int n = 1; n <= kMaxPlayers; ++n) {
    static const std::array<std::size_t, kMaxPlayers> scores{
        FindControl("Score(1)"), FindControl("Score(2)"), FindControl("Score(3)"), FindControl("Score(4)")};
    painter_->SetText(scores[static_cast<std::size_t>(n - 1)], texts.Score[static_cast<std::size_t>(n - 1)]);
  }
  for (const Rect& changed : canvas_->TakeChanges()) painter_->InvalidateCanvas(changed);
}

void MainWindow::Present() {
  window_.Present(painter_->Frame(), painter_->Redraw());
}

void MainWindow::OnExposed() {
  painter_->Invalidate({0, 0, kFormWidth, kFormHeight});
  Present();
}

// Start on a pad stands in for SPACE and Back for P.
bool MainWindow::KeyIsDown(int keyNumber) const {
  if (platform::KeyIsDown(keyNumber)) return true;
  if (keyNumber == vk::kSpace) return platform::PadButtonHeld(platform::PadButton::Start);
  if (keyNumber == vk::kP) return platform::PadButtonHeld(platform::PadButton::Back);
  return false;
}

bool MainWindow::IsForeground() const { return window_.HasFocus(); }

}  // namespace zorbicle::display
