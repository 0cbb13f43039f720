// What the tick polls. The platform layer answers from the real keyboard and
// window; tests answer from a table.
#pragma once

namespace zorbicle {

class PolledInput {
 public:
  virtual ~PolledInput() = default;
  // True while the key with this virtual-key code is held down.
  virtual bool KeyIsDown(int keyNumber) const = 0;
  // True while the game window is the foreground window.
  virtual bool IsForeground() const = 0;
};

}  // namespace zorbicle
