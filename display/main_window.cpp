#include "display/main_window.h"

#include <algorithm>
#include <utility>

#include "display/hidden_message.h"
#include "display/layout.h"
#include "engine/keys.h"

namespace zorbicle::display {

namespace {

Rgb ColourOf(const PlayerInfo& player) {
  return {static_cast<std::uint8_t>(player.Red), static_cast<std::uint8_t>(player.Green),
          static_cast<std::uint8_t>(player.Blue)};
}

// The legend's letters for players 1 and 2, Label19(0) to Label19(7), by the
// place of the key on the keyboard.
constexpr std::array<KeyPosition, 8> kLegendKeys{
    Letter('W'), Letter('S'), Letter('A'), Letter('D'),
    Letter('I'), Letter('K'), Letter('J'), Letter('L'),
};

// A key's name fit for the legend: a single character. Anything longer ("Dead
// Acute", a name the layout does not give) leaves the letter as laid out.
bool IsOneCharacter(const std::string& name) {
  if (name.empty()) return false;
  const auto lead = static_cast<unsigned char>(name[0]);
  const std::size_t length = lead < 0x80    ? 1
                             : lead >= 0xF0 ? 4
                             : lead >= 0xE0 ? 3
                             : lead >= 0xC0 ? 2
                                            : 0;
  return length == name.size() && (length > 1 || (lead > ' ' && lead < 0x7F));
}

}  // namespace

std::unique_ptr<MainWindow> MainWindow::Create(WindowContent content, Desktop& desktop,
                                               std::string& error) {
  auto canvas = std::make_unique<ArenaImage>(content.background);
  auto painter = WindowPainter::Create(std::move(content.pictures), *canvas, content.scale,
                                       content.fonts, error);
  if (painter == nullptr) return nullptr;
  std::unique_ptr<MainWindow> form(
      new MainWindow(desktop, std::move(canvas), std::move(painter), content.seed));
  form->Form_Load();
  return form;
}

MainWindow::MainWindow(Desktop& desktop, std::unique_ptr<ArenaImage> canvas,
                       std::unique_ptr<WindowPainter> painter, std::uint64_t seed)
    : desktop_(desktop),
      canvas_(std::move(canvas)),
      painter_(std::move(painter)),
      game_(*this, *canvas_),
      seats_(seed),
      placement_{painter_->Scale(), 0, 0},
      caption_(kCaptionIdle) {}

void MainWindow::Form_Load() {
  hiddenMessage_ = UnscrambleMessage(ScrambledMessage);
  game_.LoadPlayerColours();  // PulseStep = 0 and the colour table
  painter_->SetLeft(ControlId::kCredits, FindPanel(PanelId::Picture4).outer.w);
  for (int n = 1; n <= kMaxPlayers; ++n) {
    const Rgb colour = ColourOf(game_.Model().Players(n));
    painter_->SetColour(PlayerNameOf(n), colour);
    painter_->SetColour(ScoreOf(n), colour);
    painter_->SetColour(LegendNameOf(n), colour);
  }
  ShowKeyNames();
}

WindowUpdate MainWindow::Tick(const TickInput& input) {
  WindowUpdate update;
  TakeKeyboard(input.now);
  // The computer players' turns were asked for right after the last tick,
  // before anything the people did since.
  for (const KeyDownInput& turn : std::exchange(computerTurns_, {})) {
    Picture1_KeyDown(turn.keyCode, turn.shift);
  }
  // What happened since the last tick, in order, as it would have been
  // handled the moment it happened: nothing changes the game between ticks.
  pending_.clear();
  for (const InputEvent& event : input.events) inputMap_.Translate(event, pending_);
  for (const GameInput& game : pending_) Handle(game, update);
  Timer1_Timer();
  ShowGame(update);
  computerTurns_ = seats_.Decide(game_.Model());
  update.caption = caption_;
  update.roundRunning = game_.State() == GameState::Playing;
  return update;
}

// One tick, in every state: the hidden message, the credits, then the game.
void MainWindow::Timer1_Timer() {
  CheckHiddenMessage();
  ScrollCredits();
  game_.Tick();
}

void MainWindow::TakeKeyboard(const InputState& now) {
  now_ = now;
  held_ = inputMap_.HeldCodes(now_);
}

void MainWindow::CheckHiddenMessage() {
  const ChordConditions chord{game_.State() == GameState::Idle,
                              IsForeground(),
                              KeyIsDown(vk::kQ),
                              KeyIsDown(vk::kZ),
                              KeyIsDown(vk::kX),
                              hiddenMessageArmed_};
  if (!HiddenMessageDue(chord)) return;
  // The tick waits for the box and goes on with the keyboard as it is then;
  // the keys pressed into the box went to the box alone.
  TakeKeyboard(desktop_.ShowWarning(std::string(kHiddenMessageTitle), hiddenMessage_));
}

void MainWindow::ScrollCredits() {
  painter_->SetLeft(ControlId::kCredits, NextCreditsLeft(painter_->Left(ControlId::kCredits),
                                                         painter_->Width(ControlId::kCredits),
                                                         FindPanel(PanelId::Picture4).outer.w));
}

void MainWindow::Handle(const GameInput& input, WindowUpdate& update) {
  if (const auto* key = std::get_if<KeyDownInput>(&input)) {
    Picture1_KeyDown(key->keyCode, key->shift);
  } else if (const auto* mouse = std::get_if<MouseDownEvent>(&input)) {
    MouseDown(*mouse);
  } else if (const auto* command = std::get_if<WindowCommand>(&input)) {
    if (*command == WindowCommand::kToggleFullscreen) {
      update.toggleFullscreen = !update.toggleFullscreen;
    } else {
      seats_.Toggle(static_cast<int>(*command) - static_cast<int>(WindowCommand::kToggleComputer1) +
                    1);
      ShowSeats();
    }
  } else if (std::holds_alternative<KeymapEvent>(input)) {
    ShowKeyNames();
  }
}

void MainWindow::Form_KeyDown(int KeyCode, int Shift) {
  game_.Form_KeyDown(static_cast<std::int16_t>(KeyCode), static_cast<std::int16_t>(Shift));
}

// Only a press on the logo reaches its handler, with the position in the
// logo's own pixels.
void MainWindow::MouseDown(const MouseDownEvent& mouse) {
  const int scale = placement_.scale;
  const int x = mouse.x - placement_.x, y = mouse.y - placement_.y;
  if (x < 0 || y < 0) return;
  const Rect inner = FindPanel(PanelId::Picture2).Inner();
  const Rect logo = Controls()[IndexOf(ControlId::kLogo)].box;
  const int X = x / scale - inner.x - logo.x;
  const int Y = y / scale - inner.y - logo.y;
  if (X >= 0 && Y >= 0 && X < logo.w && Y < logo.h)
    Image1_MouseDown(mouse.button, mouse.shift, X, Y);
}

void MainWindow::Image1_MouseDown(int Button, int Shift, int /*X*/, int /*Y*/) {
  if (!ArmsHiddenMessage(Button, Shift)) return;
  desktop_.Beep();
  hiddenMessageArmed_ = true;
}

// The legend shows the letters printed on the keys that steer, which are the
// same places on every keyboard.
void MainWindow::ShowKeyNames() {
  for (std::size_t i = 0; i < kLegendKeys.size(); ++i) {
    const ControlId label = LegendKey(static_cast<int>(i));
    const std::string name = desktop_.KeyName(kLegendKeys[i]);
    painter_->SetText(label,
                      IsOneCharacter(name) ? name : std::string(Controls()[IndexOf(label)].text));
  }
}

void MainWindow::HandToComputer(int player, std::optional<Skill> skill) {
  seats_.Set(player, skill);
  ShowSeats();
}

// The legend's keys of each player, by row: W S A D, I K J L, the arrows, the
// keypad.
void MainWindow::ShowSeats() {
  constexpr std::array<std::pair<int, int>, kMaxPlayers> kRowKeys{
      {{0, 4}, {4, 8}, {8, 9}, {9, 10}}};
  for (int n = 1; n <= kMaxPlayers; ++n) {
    const bool computer = seats_.IsComputer(n);
    painter_->SetVisible(ComputerOf(n), computer);
    const auto [first, end] = kRowKeys[static_cast<std::size_t>(n - 1)];
    for (int key = first; key < end; ++key) painter_->SetVisible(LegendKey(key), !computer);
  }
}

void MainWindow::ShowGame(WindowUpdate& update) {
  const WindowTexts& texts = game_.Texts();
  if (texts.Caption != caption_) {
    caption_ = texts.Caption;
    update.captionChanged = true;
  }
  painter_->SetText(ControlId::kResult, texts.Label2);
  painter_->SetVisible(ControlId::kResult, texts.Label2Visible);
  for (int n = 1; n <= kMaxPlayers; ++n) {
    painter_->SetText(ScoreOf(n), texts.Score[static_cast<std::size_t>(n - 1)]);
  }
  for (const Rect& changed : canvas_->TakeChanges()) painter_->InvalidateCanvas(changed);
  update.changed = painter_->Redraw();
}

std::vector<Rect> MainWindow::RedrawAll() {
  painter_->Invalidate({0, 0, kFormWidth, kFormHeight});
  return painter_->Redraw();
}

// The drawable is as large as the window at its scale when windowed, and the
// whole monitor when fullscreen; either way the content is drawn at the
// largest whole-number scale that fits, centred.
Placement MainWindow::Fit(int pixelWidth, int pixelHeight) {
  int scale = std::max(1, std::min(pixelWidth / kFormWidth, pixelHeight / kFormHeight));
  std::string error;
  if (!painter_->SetScale(scale, error)) scale = painter_->Scale();  // stays as it was, still sharp
  placement_.scale = scale;
  placement_.x = std::max(0, (pixelWidth - kFormWidth * scale) / 2);
  placement_.y = std::max(0, (pixelHeight - kFormHeight * scale) / 2);
  return placement_;
}

bool MainWindow::KeyIsDown(int keyNumber) const {
  return keyNumber > 0 && keyNumber < static_cast<int>(held_.size()) &&
         held_.test(static_cast<std::size_t>(keyNumber));
}

bool MainWindow::IsForeground() const { return now_.foreground; }

}  // namespace zorbicle::display
