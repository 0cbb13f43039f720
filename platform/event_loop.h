// The window system's single thread: events gathered as they come, and the
// tick every 50 ms on a fixed schedule, handed what happened since the last
// one. One callback at a time, never re-entered.
//
// Callers: the start-up, once, after the window is shown. Returns when the
// window is closed, by any way, in any state.
#pragma once

#include <chrono>

#include "platform/input_events.h"
#include "platform/keyboard.h"
#include "platform/window.h"

namespace zorbicle::platform {

class LoopClient {
 public:
  virtual ~LoopClient() = default;
  // Every tick: the events since the last one, oldest first, and the
  // keyboard as it is now.
  virtual void OnTick(const TickInput& input) = 0;
  // The window's content was lost or uncovered, or its drawable changed
  // size: present it whole.
  virtual void OnExposed() = 0;
};

void RunEventLoop(Window& window, Keyboard& keyboard, LoopClient& client,
                  std::chrono::milliseconds period);

}  // namespace zorbicle::platform
