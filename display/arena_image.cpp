#include "display/arena_image.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace zorbicle::display {

ArenaImage::ArenaImage(BackgroundSource background)
    : background_(std::move(background)), image_(kCanvasWidth, kCanvasHeight) {
  Clear();
}

void ArenaImage::Clear() {
  image_.Fill(image_.Bounds(), MakeArgb(0, 0, 0));
  image_.Blit(background_(), 0, 0, image_.Bounds());
  changes_.assign(1, image_.Bounds());
}

void ArenaImage::Box(int x1, int y1, int x2, int y2, Rgb colour) {
  const Rect box{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1};
  image_.Fill(box, MakeArgb(colour.r, colour.g, colour.b));
  const Rect changed = Intersect(box, image_.Bounds());
  if (changed.Empty()) return;
  if (changes_.size() == 1 && changes_.front() == image_.Bounds()) return;  // all of it already
  changes_.push_back(changed);
}

std::vector<Rect> ArenaImage::TakeChanges() { return std::exchange(changes_, {}); }

}  // namespace zorbicle::display
