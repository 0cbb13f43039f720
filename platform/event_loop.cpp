#include "platform/event_loop.h"

#include <SDL.h>

#include "platform/gamepads.h"
#include "platform/keyboard.h"
#include "platform/tick_clock.h"

namespace zorbicle::platform {

namespace {

int MouseButtonBits(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

// Returns false once the window has been closed.
bool Dispatch(const SDL_Event& event, Window& window, LoopClient& client) {
  switch (event.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      if (event.window.windowID != SDL_GetWindowID(window.Handle())) break;
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) RefreshHeldKeys(window.Handle());
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ForgetHeldKeys();
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_RESTORED) {
        client.OnExposed();
      }
      break;
    case SDL_KEYDOWN: {
      // Auto-repeat arrives as further key-downs, as the players expect.
      const bool numLock = (event.key.keysym.mod & KMOD_NUM) != 0;
      client.OnKeyDown(KeyCodeOf(event.key.keysym.scancode, numLock), ShiftBits(event.key.keysym.mod));
      break;
    }
    case SDL_KEYUP:
      // Either keypad meaning may have been learnt while the window was away.
      ReleaseHeldKey(KeyCodeOf(event.key.keysym.scancode, true));
      ReleaseHeldKey(KeyCodeOf(event.key.keysym.scancode, false));
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      if (const int button = MouseButtonBits(event.button.button); button != 0) {
        client.OnMouseDown(button, ShiftBits(static_cast<Uint16>(SDL_GetModState())), event.button.x,
                           event.button.y);
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERAXISMOTION:
      if (const auto turn = HandlePadEvent(event)) client.OnPadTurn(turn->player, turn->direction);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace

void RunEventLoop(Window& window, LoopClient& client, std::chrono::milliseconds period) {
  using Clock = TickClock::Clock;
  TickClock clock(period);
  for (;;) {
    const auto now = Clock::now();
    if (clock.Due(now)) {
      client.OnTick();
      // Whatever time the tick spent blocked is not made up for.
      clock.Advance(Clock::now());
      continue;
    }
    // Wake at the deadline or at the next event, whichever comes first; round
    // the wait up so the tick is never early.
    const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(clock.Deadline() - now);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(remaining.count())) == 0) continue;
    do {
      if (!Dispatch(event, window, client)) return;
    } while (SDL_PollEvent(&event));
  }
}

}  // namespace zorbicle::platform
