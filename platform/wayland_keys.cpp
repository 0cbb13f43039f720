#include "platform/wayland_keys.h"

#include <SDL_syswm.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zorbicle::platform {

namespace {

void SetHeld(std::bitset<256>& held, std::uint32_t key, bool down) {
  if (key < held.size()) held.set(key, down);
}

const wl_keyboard_listener kKeyboardListener = {
    // The keymap is SDL's business; the descriptor is ours to close.
    [](void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) { close(fd); },
    [](void* data, wl_keyboard*, std::uint32_t, wl_surface*, wl_array* keys) {
      auto& held = *static_cast<std::bitset<256>*>(data);
      held.reset();
      const auto* key = static_cast<const std::uint32_t*>(keys->data);
      for (std::size_t i = 0; i < keys->size / sizeof *key; ++i) SetHeld(held, key[i], true);
    },
    [](void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
      static_cast<std::bitset<256>*>(data)->reset();
    },
    [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
       std::uint32_t state) {
      SetHeld(*static_cast<std::bitset<256>*>(data), key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
    },
    [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
       std::uint32_t) {},
    [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
};

}  // namespace

std::unique_ptr<WaylandKeys> WaylandKeys::Listen(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
      info.subsystem != SDL_SYSWM_WAYLAND) {
    return nullptr;
  }
  std::unique_ptr<WaylandKeys> keys(new WaylandKeys());
  keys->display_ = info.info.wl.display;
  keys->registry_ = wl_display_get_registry(keys->display_);
  static const wl_registry_listener kRegistryListener = {OnGlobal,
                                                         [](void*, wl_registry*, std::uint32_t) {}};
  wl_registry_add_listener(keys->registry_, &kRegistryListener, keys.get());
  // The seat, then its capabilities and the keyboard, then the keys held now
  // if the window already has the focus. SDL's own events read meanwhile go
  // to SDL's listeners as at any time.
  for (int i = 0; i < 3; ++i) wl_display_roundtrip(keys->display_);
  return keys;
}

WaylandKeys::~WaylandKeys() {
  if (keyboard_ != nullptr) {
    if (wl_keyboard_get_version(keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
      wl_keyboard_release(keyboard_);
    } else {
      wl_keyboard_destroy(keyboard_);
    }
  }
  if (seat_ != nullptr) wl_seat_destroy(seat_);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  wl_display_flush(display_);
}

void WaylandKeys::OnGlobal(void* data, wl_registry* registry, std::uint32_t name,
                           const char* interface, std::uint32_t version) {
  auto& keys = *static_cast<WaylandKeys*>(data);
  if (keys.seat_ != nullptr || std::strcmp(interface, wl_seat_interface.name) != 0) return;
  keys.seat_ = static_cast<wl_seat*>(
      wl_registry_bind(registry, name, &wl_seat_interface, std::min<std::uint32_t>(version, 4)));
  static const wl_seat_listener kSeatListener = {OnCapabilities,
                                                 [](void*, wl_seat*, const char*) {}};
  wl_seat_add_listener(keys.seat_, &kSeatListener, &keys);
}

void WaylandKeys::OnCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
  auto& keys = *static_cast<WaylandKeys*>(data);
  const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (keyboard && keys.keyboard_ == nullptr) {
    keys.keyboard_ = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(keys.keyboard_, &kKeyboardListener, &keys.held_);
  } else if (!keyboard && keys.keyboard_ != nullptr) {
    wl_keyboard_destroy(keys.keyboard_);
    keys.keyboard_ = nullptr;
    keys.held_.reset();
  }
}

}  // namespace zorbicle::platform
