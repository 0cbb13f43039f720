// A mouse and a plain keyboard for the Wayland end-to-end test, which has no
// input devices: a virtual pointer (the wlroots virtual-pointer protocol) and
// a virtual keyboard (the virtual-keyboard protocol), both of which sway
// offers, that stay while standard input is open, so that clients keep them
// between commands. The keyboard has a US layout on the Linux input codes, as
// a real keyboard does (wtype numbers its keys its own way). One command a
// line:
//
//   move X Y WIDTH HEIGHT   to (X, Y) of a WIDTH x HEIGHT area spanning the outputs
//   press BUTTON            a Linux button code: 272 left, 273 right, 274 middle
//   release BUTTON
//   keydown CODE            a Linux key code: 57 SPACE, 16 Q... (the keyboard
//   keyup CODE              is made with the first of these)
//
// It prints "ready" once the pointer exists, and "ok" after each command has
// reached the compositor.
#include <sys/mman.h>
#include <unistd.h>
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

extern const wl_interface kKeyboardInterface;
const wl_interface* kCreateKeyboardTypes[] = {&wl_seat_interface, &kKeyboardInterface};
const wl_message kKeyboardRequests[] = {
    {"keymap", "uhu", kNoTypes},
    {"key", "uuu", kNoTypes},
    {"modifiers", "uuuuu", kNoTypes},
    {"destroy", "", kNoTypes},
};
const wl_interface kKeyboardInterface = {"zwp_virtual_keyboard_v1", 1, 4,
                                         kKeyboardRequests,         0, nullptr};
const wl_message kKeyboardManagerRequests[] = {
    {"create_virtual_keyboard", "on", kCreateKeyboardTypes},
};
const wl_interface kKeyboardManagerInterface = {"zwp_virtual_keyboard_manager_v1", 1, 1,
                                                kKeyboardManagerRequests,          0, nullptr};

enum KeyboardRequest : std::uint32_t { kKeymap = 0, kKey = 1, kKeyboardDestroy = 3 };

// Resolved by the clients' own XKB library from the system's definitions.
constexpr char kKeymapText[] = R"keymap(xkb_keymap {
  xkb_keycodes { include "evdev+aliases(qwerty)" };
  xkb_types { include "complete" };
  xkb_compat { include "complete" };
  xkb_symbols { include "pc+us+inet(evdev)" };
};
)keymap";

struct Globals {
  wl_seat* seat = nullptr;
  wl_proxy* manager = nullptr;
  wl_proxy* keyboardManager = nullptr;
};

// A virtual keyboard with the keymap above; null if the compositor has none.
wl_proxy* MakeKeyboard(wl_display* display, const Globals& globals) {
  if (globals.keyboardManager == nullptr) return nullptr;
  wl_proxy* keyboard = wl_proxy_marshal_constructor(globals.keyboardManager, 0, &kKeyboardInterface,
                                                    globals.seat, nullptr);
  const int fd = memfd_create("keymap", MFD_CLOEXEC);
  if (fd < 0 ||
      write(fd, kKeymapText, sizeof kKeymapText) != static_cast<ssize_t>(sizeof kKeymapText)) {
    return nullptr;
  }
  wl_proxy_marshal(keyboard, kKeymap, static_cast<std::uint32_t>(WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1),
                   fd, static_cast<std::uint32_t>(sizeof kKeymapText));
  wl_display_roundtrip(display);
  close(fd);
  return keyboard;
}

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version) {
  auto& globals = *static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals.seat == nullptr) {
    globals.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, kManagerInterface.name) == 0) {
    globals.manager = static_cast<wl_proxy*>(
        wl_registry_bind(registry, name, &kManagerInterface, version < 2 ? version : 2));
  } else if (std::strcmp(interface, kKeyboardManagerInterface.name) == 0) {
    globals.keyboardManager =
        static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kKeyboardManagerInterface, 1));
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

  wl_proxy* keyboard = nullptr;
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
    } else if (command == "keydown" || command == "keyup") {
      std::uint32_t code = 0;
      words >> code;
      if (keyboard == nullptr) keyboard = MakeKeyboard(display, globals);
      if (keyboard == nullptr) {
        std::cout << "no virtual keyboard" << std::endl;
        continue;
      }
      wl_proxy_marshal(keyboard, kKey, NowMs(), code, command == "keydown" ? 1u : 0u);
      wl_display_roundtrip(display);
      std::cout << "ok" << std::endl;
      continue;
    } else {
      std::cout << "unknown command: " << line << std::endl;
      continue;
    }
    wl_proxy_marshal(pointer, kFrame);
    wl_display_roundtrip(display);
    std::cout << "ok" << std::endl;
  }
  if (keyboard != nullptr) {
    wl_proxy_marshal(keyboard, kKeyboardDestroy);
    wl_proxy_destroy(keyboard);
  }
  wl_proxy_marshal(pointer, kDestroy);
  wl_proxy_destroy(pointer);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
