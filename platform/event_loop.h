// The window system's single thread: input events as they come, and the tick
// every 50 ms on a fixed schedule, one callback at a time, never re-entered.
//
// Callers: the app, once, after the window is shown. Returns when the window
// is closed, by any way, in any state.
#pragma once

#include <chrono>

#include "platform/window.h"

namespace zorbicle::platform {

class LoopClient {
 public:
  virtual ~LoopClient() = default;
  virtual void OnTick() = 0;
  // keyCode is a virtual-key code; shift holds the bits 1 Shift, 2 Ctrl, 4 Alt.
  virtual void OnKeyDown(int keyCode, int shift) = 0;
  // button: 1 left, 2 right, 4 middle. Position in window pixels.
  virtual void OnMouseDown(int button, int shift, int x, int y) = 0;
  // The window's content was lost or uncovered: present the whole frame.
  virtual void OnExposed() = 0;
  // A gamepad asks for a turn for the player it steers: direction 1 up,
  // 2 right, 3 down, 4 left.
  virtual void OnPadTurn(int player, int direction) = 0;
};

void RunEventLoop(Window& window, LoopClient& client, std::chrono::milliseconds period);

}  // namespace zorbicle::platform
