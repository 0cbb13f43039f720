#include "platform/wayland_buffers.h"

#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zorbicle::platform {

namespace {

constexpr std::size_t kMostBuffers = 3;
// Past this many lagging areas a buffer is brought up to date as one.
constexpr std::size_t kMostStaleAreas = 16;

int Centred(int frame, int drawable) { return frame < drawable ? (drawable - frame) / 2 : 0; }

}  // namespace

struct WaylandBuffers::Buffer {
  wl_buffer* buffer = nullptr;
  void* pixels = nullptr;
  std::size_t bytes = 0;
  int width = 0, height = 0;
  bool busy = false;  // the compositor holds it
  // Device-pixel areas where this buffer lags behind the frame.
  std::vector<Rect> stale;

  ~Buffer() {
    if (buffer != nullptr) wl_buffer_destroy(buffer);
    if (pixels != nullptr) munmap(pixels, bytes);
  }
  Argb* Row(int y) { return static_cast<Argb*>(pixels) + static_cast<std::size_t>(y) * width; }
};

std::unique_ptr<WaylandBuffers> WaylandBuffers::Create(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
  std::unique_ptr<WaylandBuffers> buffers(new WaylandBuffers());
  buffers->display_ = info.info.wl.display;
  buffers->surface_ = info.info.wl.surface;
  buffers->registry_ = wl_display_get_registry(buffers->display_);
  static const wl_registry_listener kListener = {
      [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
         std::uint32_t) {
        auto& self = *static_cast<WaylandBuffers*>(data);
        if (self.shm_ == nullptr && std::strcmp(interface, wl_shm_interface.name) == 0) {
          self.shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        }
      },
      [](void*, wl_registry*, std::uint32_t) {},
  };
  wl_registry_add_listener(buffers->registry_, &kListener, buffers.get());
  wl_display_roundtrip(buffers->display_);
  if (buffers->shm_ == nullptr) return nullptr;
  return buffers;
}

WaylandBuffers::~WaylandBuffers() {
  buffers_.clear();
  retired_.clear();
  if (shm_ != nullptr) wl_shm_destroy(shm_);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  wl_display_flush(display_);
}

WaylandBuffers::Buffer* WaylandBuffers::FreeBuffer() {
  retired_.erase(std::remove_if(retired_.begin(), retired_.end(),
                                [](const std::unique_ptr<Buffer>& b) { return !b->busy; }),
                 retired_.end());
  for (auto& buffer : buffers_) {
    if (!buffer->busy) return buffer.get();
  }
  if (buffers_.size() >= kMostBuffers) return nullptr;
  auto buffer = std::make_unique<Buffer>();
  buffer->width = width_;
  buffer->height = height_;
  buffer->bytes = static_cast<std::size_t>(width_) * height_ * 4;
  const int fd = memfd_create("zorbicle-frame", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, static_cast<off_t>(buffer->bytes)) != 0) {
    close(fd);
    return nullptr;
  }
  buffer->pixels = mmap(nullptr, buffer->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (buffer->pixels == MAP_FAILED) {
    buffer->pixels = nullptr;
    close(fd);
    return nullptr;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<std::int32_t>(buffer->bytes));
  buffer->buffer =
      wl_shm_pool_create_buffer(pool, 0, width_, height_, width_ * 4, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  static const wl_buffer_listener kListener = {
      [](void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }};
  wl_buffer_add_listener(buffer->buffer, &kListener, buffer.get());
  buffer->stale = {{0, 0, width_, height_}};
  buffers_.push_back(std::move(buffer));
  return buffers_.back().get();
}

// Brings the lagging areas of buffer up to date: the frame where it lies,
// black around it.
void WaylandBuffers::Fill(Buffer& buffer, const Image& frame, int left, int top) {
  const Rect framed{left, top, frame.Width(), frame.Height()};
  for (const Rect& stale : buffer.stale) {
    const Rect area = Intersect(stale, {0, 0, buffer.width, buffer.height});
    const Rect inside = Intersect(area, framed);
    for (int y = area.y; y < area.Bottom(); ++y) {
      Argb* row = buffer.Row(y);
      if (inside.Empty() || y < inside.y || y >= inside.Bottom()) {
        std::fill_n(row + area.x, area.w, MakeArgb(0, 0, 0));
        continue;
      }
      std::fill(row + area.x, row + inside.x, MakeArgb(0, 0, 0));
      std::copy_n(frame.Row(y - top) + (inside.x - left), inside.w, row + inside.x);
      std::fill(row + inside.Right(), row + area.Right(), MakeArgb(0, 0, 0));
    }
  }
  buffer.stale.clear();
}

void WaylandBuffers::Present(const Image& frame, std::span<const Rect> changed, bool whole,
                             int width, int height) {
  if (width <= 0 || height <= 0) return;
  if (width != width_ || height != height_) {
    for (auto& buffer : buffers_) {
      if (buffer->busy) retired_.push_back(std::move(buffer));
    }
    buffers_.clear();
    width_ = width;
    height_ = height;
    whole = true;
  }
  const int left = Centred(frame.Width(), width), top = Centred(frame.Height(), height);
  std::vector<Rect> areas;
  if (whole) {
    areas.push_back({0, 0, width, height});
  } else {
    for (const Rect& dirty : changed) {
      const Rect area = Intersect(dirty, frame.Bounds());
      const Rect placed =
          Intersect({area.x + left, area.y + top, area.w, area.h}, {0, 0, width, height});
      if (!placed.Empty()) areas.push_back(placed);
    }
  }
  for (auto& buffer : buffers_) {
    buffer->stale.insert(buffer->stale.end(), areas.begin(), areas.end());
    if (buffer->stale.size() > kMostStaleAreas) {
      Rect all;
      for (const Rect& stale : buffer->stale) all = Union(all, stale);
      buffer->stale = {all};
    }
  }
  // With every buffer still on the screen, this frame's changes wait in the
  // buffers' lagging areas for the next present.
  Buffer* buffer = FreeBuffer();
  if (buffer == nullptr) return;
  Fill(*buffer, frame, left, top);
  wl_surface_attach(surface_, buffer->buffer, 0, 0);
  if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface_)) >=
      WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
    for (const Rect& area : areas)
      wl_surface_damage_buffer(surface_, area.x, area.y, area.w, area.h);
  } else {
    wl_surface_damage(surface_, 0, 0, INT32_MAX, INT32_MAX);
  }
  wl_surface_commit(surface_);
  buffer->busy = true;
  wl_display_flush(display_);
}

}  // namespace zorbicle::platform
