#include "display/main_window.h"

#include <algorithm>
#include <utility>

#include "display/hidden_message.h"
#include "display/layout.h"
#include "engine/arena_paint.h"
#include "engine/keys.h"

namespace zorbicle::display {

namespace {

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

bool WindowInput::Pressed(KeyPosition key) const {
  return std::find(pressed.begin(), pressed.end(), key) != pressed.end();
}

std::unique_ptr<MainWindow> MainWindow::Create(WindowContent content, Desktop& desktop,
                                               std::string& error) {
  auto canvas = std::make_unique<ArenaImage>(content.background);
  auto painter = WindowPainter::Create(std::move(content.pictures), *canvas, content.scale,
                                       content.fonts, error);
  if (painter == nullptr) return nullptr;
  std::unique_ptr<MainWindow> form(new MainWindow(desktop, std::move(canvas), std::move(painter)));
  form->Form_Load();
  return form;
}

MainWindow::MainWindow(Desktop& desktop, std::unique_ptr<ArenaImage> canvas,
                       std::unique_ptr<WindowPainter> painter)
    : desktop_(desktop),
      canvas_(std::move(canvas)),
      painter_(std::move(painter)),
      placement_{painter_->Scale(), 0, 0},
      caption_(kCaptionIdle) {}

void MainWindow::Form_Load() {
  legendKeys_ = kLegendKeys;
  hiddenMessage_ = UnscrambleMessage(ScrambledMessage);
  painter_->SetLeft(ControlId::kCredits, FindPanel(PanelId::Picture4).outer.w);
  for (int n = 1; n <= kMaxPlayers; ++n) {
    const Rgb colour = kPlayerColours[static_cast<std::size_t>(n - 1)];
    painter_->SetColour(PlayerNameOf(n), colour);
    painter_->SetColour(ScoreOf(n), colour);
    painter_->SetColour(LegendNameOf(n), colour);
  }
  ShowKeyNames();
}

std::string_view MainWindow::HiddenMessageTitle() { return kHiddenMessageTitle; }

// Every event is taken in order, as it would have been handled the moment it
// happened: nothing changes the game between ticks.
WindowInput MainWindow::Read(const TickInput& input) {
  WindowInput read;
  GameTick& tick = read.tick;
  PolledKeys pressedKeys;  // command keys pressed since the last tick
  pending_.clear();
  for (const InputEvent& event : input.events) {
    inputMap_.Translate(event, pending_);
    if (const auto* key = std::get_if<KeyEvent>(&event)) {
      if (key->down && !key->repeat) {
        read.pressed.push_back(key->key);
        // A command key pressed since the last tick counts as held at this
        // one, however briefly it was held.
        pressedKeys.Hold(inputMap_.CodeOf(key->key, key->numLock));
      }
    } else if (const auto* pad = std::get_if<PadEvent>(&event)) {
      if (pad->kind == PadEvent::Kind::kButtonDown && inputMap_.PlayerOfPad(pad->pad) != 0) {
        if (pad->button == PadButton::kStart) {
          pressedKeys.Hold(vk::kSpace);
          ++read.padStarts;
        }
        if (pad->button == PadButton::kBack) pressedKeys.Hold(vk::kP);
      }
    }
  }
  for (const GameInput& game : pending_) {
    if (const auto* key = std::get_if<KeyDownInput>(&game)) {
      tick.events.emplace_back(
          KeyDown{static_cast<std::int16_t>(key->keyCode), static_cast<std::int16_t>(key->shift)});
    } else if (const auto* mouse = std::get_if<MouseDownEvent>(&game)) {
      MouseDown(*mouse, tick);
    } else if (const auto* command = std::get_if<WindowCommand>(&game)) {
      switch (*command) {
        case WindowCommand::kToggleFullscreen:
          read.toggleFullscreen = !read.toggleFullscreen;
          break;
        case WindowCommand::kLeaveFullscreen:
          read.leaveFullscreen = true;
          break;
        case WindowCommand::kQuit:
          read.quit = true;
          break;
        case WindowCommand::kHelp:
          read.helpOpened = true;
          break;
        default:
          tick.events.emplace_back(SeatToggle{static_cast<std::int16_t>(
              static_cast<int>(*command) - static_cast<int>(WindowCommand::kToggleComputer1) + 1)});
      }
    } else if (std::holds_alternative<KeymapEvent>(game)) {
      ShowKeyNames();
    }
  }
  // The key that takes the help down does nothing else.
  if (HelpShown() && !read.pressed.empty()) {
    painter_->SetVisible(ControlId::kHelp, false);
    std::erase_if(tick.events,
                  [](const TickEvent& event) { return !std::holds_alternative<LogoPress>(event); });
    pressedKeys = {};
    read.pressed.clear();
    read.padStarts = 0;
    read.helpOpened = false;
    read.toggleFullscreen = read.leaveFullscreen = false;
  } else {
    if (read.helpOpened) painter_->SetVisible(ControlId::kHelp, true);
    // M switches the sounds; the key still reaches the game as any key.
    soundOn_ ^= std::count(read.pressed.begin(), read.pressed.end(), Letter('M')) % 2 == 1;
  }
  const HeldKeyCodes held = inputMap_.HeldCodes(input.now);
  for (const int code : kPolledKeyCodes) {
    if (held.test(static_cast<std::size_t>(code)) || pressedKeys.KeyIsDown(code))
      tick.keys.Hold(code);
  }
  tick.foreground = input.now.foreground;
  read.padsSteering = inputMap_.PadsSteering();
  for (const InputMap::PadPlayer& change : inputMap_.TakePlayerChanges()) {
    desktop_.ShowPadPlayer(change.pad, change.player,
                           change.player == 0
                               ? Rgb{0, 0, 0}
                               : kPlayerColours[static_cast<std::size_t>(change.player - 1)]);
  }
  if (numLockOff_ != !input.now.numLock) {
    numLockOff_ = !input.now.numLock;
    ShowNumLockNote();
  }
  return read;
}

void MainWindow::Hum(bool on) {
  if (on == humming_) return;
  humming_ = on;
  desktop_.Hum(on);
}

void MainWindow::PlaySounds(const Game& game) {
  Hum(soundOn_ && game.State() == GameState::Playing);
  if (!soundOn_) return;
  const TickLog& log = game.Log();
  const auto any = [](const auto& heads) {
    return std::find(heads.begin(), heads.end(), true) != heads.end();
  };
  if (log.roundStarted) desktop_.Play(Sound::kRoundStart);
  if (any(log.turned)) desktop_.Play(Sound::kTurn);
  if (any(log.crashed)) desktop_.Play(Sound::kCrash);
  // "No-one wins!" is a round over with no winner: no fanfare.
  if (log.roundOver && game.Texts().Label2.starts_with("Player ")) {
    desktop_.Play(Sound::kRoundWon);
  }
}

void MainWindow::RumbleCrashes(const Game& game) {
  const auto& crashed = game.Log().crashed;
  for (int player = 1; player <= kMaxPlayers; ++player) {
    if (!crashed[static_cast<std::size_t>(player - 1)]) continue;
    if (const std::optional<int> pad = inputMap_.PadOfPlayer(player)) desktop_.Rumble(*pad);
  }
}

bool MainWindow::HelpShown() const { return painter_->Visible(ControlId::kHelp); }

void MainWindow::ShowNumLockNote() {
  constexpr Rgb kNoteWhite{255, 255, 255};
  constexpr Rgb kWarning{255, 112, 64};
  // Player 4 steers with the keypad unless its keys are bound elsewhere.
  bool keypad = true;
  if (const auto& keys = rowKeys_[1]) {
    keypad = std::any_of(keys->begin(), keys->end(), [](KeyPosition key) {
      return key >= KeyPosition::kKeypadDivide && key <= KeyPosition::kKeypadPeriod;
    });
  }
  const bool steeredHere = onlyPlayer_ == 0 || onlyPlayer_ == kMaxPlayers;
  painter_->SetColour(
      ControlId::kNumLockNote,
      numLockOff_ && keypad && !player4Computer_ && steeredHere ? kWarning : kNoteWhite);
}

void MainWindow::SteerOnly(int player) {
  onlyPlayer_ = player;
  ShowNumLockNote();
}

void MainWindow::ScrollCredits() {
  painter_->SetLeft(ControlId::kCredits, NextCreditsLeft(painter_->Left(ControlId::kCredits),
                                                         painter_->Width(ControlId::kCredits),
                                                         FindPanel(PanelId::Picture4).outer.w));
}

void MainWindow::MouseDown(const MouseDownEvent& mouse, GameTick& tick) const {
  const int scale = placement_.scale;
  const int x = mouse.x - placement_.x, y = mouse.y - placement_.y;
  if (x < 0 || y < 0) return;
  const Rect inner = FindPanel(PanelId::Picture2).Inner();
  const Rect logo = Controls()[IndexOf(ControlId::kLogo)].box;
  const int X = x / scale - inner.x - logo.x;
  const int Y = y / scale - inner.y - logo.y;
  if (X >= 0 && Y >= 0 && X < logo.w && Y < logo.h) {
    tick.events.emplace_back(
        LogoPress{static_cast<std::int16_t>(mouse.button), static_cast<std::int16_t>(mouse.shift)});
  }
}

// The legend shows the letters printed on the keys that steer, which are the
// same places on every keyboard.
void MainWindow::ShowKeyNames() {
  for (std::size_t i = 0; i < legendKeys_.size(); ++i) {
    const ControlId label = LegendKey(static_cast<int>(i));
    const std::string name = desktop_.KeyName(legendKeys_[i]);
    const bool bound = legendKeys_[i] != kLegendKeys[i];
    painter_->SetText(label, IsOneCharacter(name) ? name
                             : bound              ? "?"
                                                  : std::string(Controls()[IndexOf(label)].text));
  }
  // Players 3 and 4 have one label for their keys: their names in a row.
  for (int player = 3; player <= kMaxPlayers; ++player) {
    const ControlId label = LegendKey(player == 3 ? 8 : 9);
    const auto& keys = rowKeys_[static_cast<std::size_t>(player - 3)];
    if (!keys) continue;
    std::string names;
    for (const std::size_t i : {0u, 2u, 1u, 3u}) {  // up, down, left, right
      const std::string name = desktop_.KeyName((*keys)[i]);
      names += (names.empty() ? "" : " ") + (name.empty() ? std::string("?") : name);
    }
    painter_->SetText(label, names);
  }
  ShowHelpKeys();
}

// The help's steering lines name the keys as bound and as the keyboard
// prints them.
void MainWindow::ShowHelpKeys() {
  const auto named = [this](std::initializer_list<KeyPosition> keys) {
    std::string names;
    for (const KeyPosition key : keys) {
      const std::string name = desktop_.KeyName(key);
      names += (names.empty() ? "" : " ") + (name.empty() ? std::string("?") : name);
    }
    return names;
  };
  const auto& k = legendKeys_;  // up, down, left, right for players 1 and 2
  std::string steering = "Player 1 - " + named({k[0], k[2], k[1], k[3]}) + ";  player 2 - " +
                         named({k[4], k[6], k[5], k[7]}) + "\n";
  const auto row = [&](int player, const char* usual) {
    const auto& keys = rowKeys_[static_cast<std::size_t>(player - 3)];
    return "Player " + std::to_string(player) + " - " +
           (keys ? named({(*keys)[0], (*keys)[1], (*keys)[2], (*keys)[3]}) : std::string(usual)) +
           "\n";
  };
  steering += row(3, "the arrow keys");
  steering += row(4, "keypad 8 4 5 6 (and 2), with NUM LOCK on");
  std::string text(kHelpText);
  const std::size_t from = text.find("Player 1 - ");
  const std::size_t to = text.find("\n\n", from);
  if (from != std::string::npos && to != std::string::npos)
    text.replace(from, to + 1 - from, steering);
  painter_->SetText(ControlId::kHelp, text);
}

void MainWindow::BindSteering(int player, const std::array<KeyPosition, 4>& keys) {
  inputMap_.BindSteering(player, keys);
  if (player <= 2) {
    // The legend's columns: up, down, left, right.
    const std::size_t first = static_cast<std::size_t>(player - 1) * 4;
    legendKeys_[first] = keys[0];
    legendKeys_[first + 1] = keys[2];
    legendKeys_[first + 2] = keys[1];
    legendKeys_[first + 3] = keys[3];
  } else {
    rowKeys_[static_cast<std::size_t>(player - 3)] = keys;
  }
  ShowKeyNames();
  ShowNumLockNote();
}

// The legend's keys of each player, by row: W S A D, I K J L, the arrows, the
// keypad.
void MainWindow::ShowSeats(const ComputerSeats& seats) {
  constexpr std::array<std::pair<int, int>, kMaxPlayers> kRowKeys{
      {{0, 4}, {4, 8}, {8, 9}, {9, 10}}};
  // A player more would find an empty row here, and show no keys at all.
  static_assert(kRowKeys.back().second > kRowKeys.back().first);
  for (int n = 1; n <= kMaxPlayers; ++n) {
    const bool computer = seats.IsComputer(n);
    painter_->SetVisible(ComputerOf(n), computer);
    const auto [first, end] = kRowKeys[static_cast<std::size_t>(n - 1)];
    for (int key = first; key < end; ++key) painter_->SetVisible(LegendKey(key), !computer);
  }
  player4Computer_ = seats.IsComputer(kMaxPlayers);
  ShowNumLockNote();
}

WindowUpdate MainWindow::Show(const Game& game, bool whole, const std::string* caption,
                              const std::string* note) {
  WindowUpdate update;
  const WindowTexts& texts = game.Texts();
  const std::string& shown = caption != nullptr ? *caption : texts.Caption;
  if (shown != caption_) {
    caption_ = shown;
    update.captionChanged = true;
  }
  painter_->SetText(ControlId::kResult, note != nullptr ? *note : texts.Label2);
  painter_->SetVisible(ControlId::kResult, note != nullptr || texts.Label2Visible);
  for (int n = 1; n <= kMaxPlayers; ++n) {
    painter_->SetText(ScoreOf(n), texts.Score[static_cast<std::size_t>(n - 1)]);
  }
  if (whole) {
    PaintArena(game.Model(), *canvas_);
  } else {
    PaintTick(game, *canvas_);
  }
  for (const Rect& changed : canvas_->TakeChanges()) painter_->InvalidateCanvas(changed);
  update.changed = painter_->Redraw();
  update.caption = caption_;
  update.roundRunning = game.State() == GameState::Playing;
  return update;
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

}  // namespace zorbicle::display
