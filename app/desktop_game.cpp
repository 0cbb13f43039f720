#include "app/desktop_game.h"

#include "platform/beep.h"
#include "platform/gamepads.h"
#include "platform/message_box.h"

namespace zorbicle::app {

void DesktopGame::OnTick(const TickInput& input) {
  if (form_ == nullptr) return;
  Retarget();
  const display::WindowUpdate update = form_->Tick(input);
  if (update.captionChanged) window_.SetTitle(update.caption);
  window_.Present(form_->Frame(), update.changed);
  // F11 or Alt+Enter: the new drawable comes back as an exposure (OnExposed).
  if (update.toggleFullscreen) window_.SetFullscreen(!window_.IsFullscreen());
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

InputState DesktopGame::ShowWarning(const std::string& title, const std::string& text) {
  platform::ShowWarning(window_, title, text, [this] { PresentAll(); });
  InputState now = keyboard_.Now();
  platform::AddHeldButtons(now);
  Retarget();  // the rest of the tick draws where the screen is now
  return now;
}

void DesktopGame::Beep() { platform::Beep(); }

std::string DesktopGame::KeyName(KeyPosition key) { return platform::KeyName(key); }

}  // namespace zorbicle::app
