// The keys held on a Wayland desktop, as the compositor tells the game: all
// the keys already held when one of its windows gains the keyboard focus,
// then each press and release while it has it. SDL passes on only the
// modifiers among the first, so a key held while the focus comes would
// otherwise stay unknown until pressed anew. The Wayland counterpart of
// asking the X server which keys are down.
//
// Callers: the window owns one on Wayland; the keyboard asks it every tick.
#pragma once

#include <SDL.h>

#include <bitset>
#include <cstdint>
#include <memory>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct wl_keyboard;

namespace zorbicle::platform {

class WaylandKeys {
 public:
  // Listens on the first seat of the display the window is on; null when
  // the window is not on Wayland.
  static std::unique_ptr<WaylandKeys> Listen(SDL_Window* window);
  ~WaylandKeys();
  WaylandKeys(const WaylandKeys&) = delete;
  WaylandKeys& operator=(const WaylandKeys&) = delete;

  // By Linux input code, as of the events SDL has read so far (SDL reads
  // them for the whole connection, these included, in SDL_PumpEvents).
  const std::bitset<256>& Held() const { return held_; }

 private:
  WaylandKeys() = default;
  static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
  static void OnCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities);

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  std::bitset<256> held_;
};

}  // namespace zorbicle::platform
