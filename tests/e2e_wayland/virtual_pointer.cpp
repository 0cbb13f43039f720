// A mouse for the Wayland end-to-end test, which has no input devices: a
// virtual pointer (the wlroots virtual-pointer protocol, which sway offers)
// that stays while its standard input is open, so that clients keep their
// pointer between commands. One command a line:
//
//   move X Y WIDTH HEIGHT   to (X, Y) of a WIDTH x HEIGHT area spanning the outputs
//   press BUTTON            a Linux button code: 272 left, 273 right, 274 middle
//   release BUTTON
//
// It prints "ready" once the pointer exists, and "ok" after each command has
// reached the compositor.
#include <wayland-client.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// The protocol's two interfaces, as its XML describes them (requests only:
// neither has events).
extern const wl_interface kPointerInterface;

const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_interface* kCreateTypes[] = {&wl_seat_interface, &kPointerInterface};
const wl_interface* kCreateWithOutputTypes[] = {&wl_seat_interface, &wl_output_interface,
                                                &kPointerInterface};

const wl_message kPointerRequests[] = {
    {"motion", "uff", kNoTypes},   {"motion_absolute", "uuuuu", kNoTypes},
    {"button", "uuu", kNoTypes},   {"axis", "uuf", kNoTypes},
    {"frame", "", kNoTypes},       {"axis_source", "u", kNoTypes},
    {"axis_stop", "uu", kNoTypes}, {"axis_discrete", "uufi", kNoTypes},
    {"destroy", "", kNoTypes},
};
const wl_interface kPointerInterface = {"zwlr_virtual_pointer_v1", 2, 9,
                                        kPointerRequests,          0, nullptr};

const wl_message kManagerRequests[] = {
    {"create_virtual_pointer", "?on", kCreateTypes},
    {"destroy", "", kNoTypes},
    {"create_virtual_pointer_with_output", "2?o?on", kCreateWithOutputTypes},
};
const wl_interface kManagerInterface = {
    "zwlr_virtual_pointer_manager_v1", 2, 3, kManagerRequests, 0, nullptr};

enum PointerRequest : std::uint32_t { kMotionAbsolute = 1, kButton = 2, kFrame = 4, kDestroy = 8 };

struct Globals {
  wl_seat* seat = nullptr;
  wl_proxy* manager = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version) {
  auto& globals = *static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals.seat == nullptr) {
    globals.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, kManagerInterface.name) == 0) {
    globals.manager = static_cast<wl_proxy*>(
        wl_registry_bind(registry, name, &kManagerInterface, version < 2 ? version : 2));
  }
}

void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

std::uint32_t NowMs() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "virtual_pointer: no Wayland display\n");
    return 1;
  }
  Globals globals;
  static const wl_registry_listener kListener = {OnGlobal, OnGlobalRemove};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kListener, &globals);
  wl_display_roundtrip(display);
  if (globals.manager == nullptr) {
    std::fprintf(stderr, "virtual_pointer: the compositor offers no virtual pointers\n");
    return 1;
  }
  wl_proxy* pointer =
      wl_proxy_marshal_constructor(globals.manager, 0, &kPointerInterface, globals.seat, nullptr);
  wl_display_roundtrip(display);
  std::cout << "ready" << std::endl;

  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "move") {
      std::uint32_t x = 0, y = 0, width = 1, height = 1;
      words >> x >> y >> width >> height;
      wl_proxy_marshal(pointer, kMotionAbsolute, NowMs(), x, y, width, height);
    } else if (command == "press" || command == "release") {
      std::uint32_t button = 0;
      words >> button;
      wl_proxy_marshal(pointer, kButton, NowMs(), button, command == "press" ? 1u : 0u);
    } else {
      std::cout << "unknown command: " << line << std::endl;
      continue;
    }
    wl_proxy_marshal(pointer, kFrame);
    wl_display_roundtrip(display);
    std::cout << "ok" << std::endl;
  }
  wl_proxy_marshal(pointer, kDestroy);
  wl_proxy_destroy(pointer);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
