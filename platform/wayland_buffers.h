// Frames put on a Wayland window through shared-memory buffers of the
// window's size in device pixels, with no OpenGL: the changed parts copied
// in, the rest of each buffer kept up to date from the frame, as a window
// surface does on X11. Software OpenGL, where there is no graphics card,
// costs many times more for the same frame.
//
// Callers: the presenter, for a window on Wayland.
#pragma once

#include <SDL.h>

#include <memory>
#include <span>
#include <vector>

#include "platform/image.h"

struct wl_buffer;
struct wl_display;
struct wl_registry;
struct wl_shm;
struct wl_surface;

namespace zorbicle::platform {

class WaylandBuffers {
 public:
  // Null when the window is not on Wayland or the compositor offers no
  // shared memory.
  static std::unique_ptr<WaylandBuffers> Create(SDL_Window* window);
  ~WaylandBuffers();
  WaylandBuffers(const WaylandBuffers&) = delete;
  WaylandBuffers& operator=(const WaylandBuffers&) = delete;

  // As Presenter::Present: frame centred on black in the drawable of
  // width x height device pixels, the parts in changed (frame pixels) new,
  // everything when whole.
  void Present(const Image& frame, std::span<const Rect> changed, bool whole, int width,
               int height);

 private:
  struct Buffer;
  WaylandBuffers() = default;
  Buffer* FreeBuffer();
  void Fill(Buffer& buffer, const Image& frame, int left, int top);

  wl_display* display_ = nullptr;
  wl_surface* surface_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_shm* shm_ = nullptr;
  int width_ = 0, height_ = 0;
  std::vector<std::unique_ptr<Buffer>> buffers_;
  // Buffers of an earlier size the compositor still holds: freed once it
  // lets go of them.
  std::vector<std::unique_ptr<Buffer>> retired_;
};

}  // namespace zorbicle::platform
