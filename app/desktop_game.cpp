#include "app/desktop_game.h"

#include <array>

#include "assets/assets.h"
#include "platform/beep.h"
#include "platform/gamepads.h"
#include "platform/sound.h"

namespace zorbicle::app {

namespace {

// The game's sounds, decoded on first use and kept for the whole run: the
// mixer plays them from where they are.
struct Clips {
  platform::SoundClip hum;
  std::array<platform::SoundClip, 4> sounds;  // by display::Sound
};

const Clips& TheClips() {
  static const Clips clips = [] {
    const auto decode = [](assets::Blob blob) {
      return platform::DecodeSound(blob.data, blob.size);
    };
    Clips decoded;
    decoded.hum = decode(assets::EngineHumSound());
    decoded.sounds = {decode(assets::RoundStartSound()), decode(assets::TurnSound()),
                      decode(assets::CrashSound()), decode(assets::RoundWonSound())};
    return decoded;
  }();
  return clips;
}

}  // namespace

std::optional<platform::BoxRequest> DesktopGame::OnTick(const TickInput& input) {
  if (form_ == nullptr) return std::nullopt;
  Retarget();
  const display::WindowUpdate update = screen_->Tick(input);
  Put(update);
  if (!update.boxDue) return std::nullopt;
  return platform::BoxRequest{std::string(display::MainWindow::HiddenMessageTitle()),
                              form_->HiddenMessage()};
}

void DesktopGame::OnBoxDismissed(const InputState& now) {
  Retarget();  // the rest of the tick draws where the screen is now
  Put(screen_->AfterBox(now));
}

void DesktopGame::Put(const display::WindowUpdate& update) {
  if (update.captionChanged) window_.SetTitle(update.caption);
  window_.Present(form_->Frame(), update.changed);
  // F11 or Alt+Enter: the new drawable comes back as an exposure (OnExposed).
  if (update.toggleFullscreen) window_.SetFullscreen(!window_.IsFullscreen());
  if (update.leaveFullscreen && window_.IsFullscreen()) window_.SetFullscreen(false);
  if (update.quit) platform::RequestQuit();
  session_.KeepScreenAwake(update.roundRunning);
}

void DesktopGame::OnExposed() {
  if (form_ == nullptr) return;
  const auto [width, height] = window_.PixelSize();
  form_->Fit(width, height);
  PresentAll();
}

void DesktopGame::PresentAll() {
  Retarget();
  window_.Present(form_->Frame(), form_->RedrawAll());
}

void DesktopGame::Retarget() {
  const Image& frame = form_->Frame();
  form_->DrawInto(window_.FrameTarget(frame.Width(), frame.Height()));
}

void DesktopGame::Beep() { platform::Beep(); }

void DesktopGame::Play(display::Sound sound) {
  platform::PlaySound(TheClips().sounds[static_cast<std::size_t>(sound)]);
}

void DesktopGame::Hum(bool on) { platform::SetHum(on ? &TheClips().hum : nullptr); }

std::string DesktopGame::KeyName(KeyPosition key) { return platform::KeyName(key); }

void DesktopGame::ShowPadPlayer(int pad, int player, Rgb colour) {
  platform::ShowPlayerOnPad(pad, player, colour.r, colour.g, colour.b);
}

void DesktopGame::Rumble(int pad) { platform::RumblePad(pad); }

}  // namespace zorbicle::app
