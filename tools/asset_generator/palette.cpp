#include "tools/asset_generator/palette.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace zorbicle::asset_generator {

Indexed Quantize(const std::vector<Rgb8>& pixels, std::size_t maxColours,
                 const std::vector<Rgb8>& pinned) {
  struct Entry {
    Rgb8 colour;
    std::uint64_t count;
  };
  std::map<std::uint32_t, Entry> histogram;
  for (const Rgb8& p : pixels) {
    if (std::find(pinned.begin(), pinned.end(), p) != pinned.end()) continue;
    auto [it, inserted] = histogram.try_emplace(Pack(p), Entry{p, 0});
    ++it->second.count;
  }
  std::vector<Entry> entries;
  for (const auto& [key, e] : histogram) entries.push_back(e);

  Indexed out;
  out.palette = pinned;
  const std::size_t budget = maxColours - pinned.size();

  if (entries.size() <= budget) {
    for (const Entry& e : entries) out.palette.push_back(e.colour);
  } else {
    using Box = std::pair<std::size_t, std::size_t>;  // [first, last)
    auto channel = [](const Rgb8& c, int ch) { return ch == 0 ? c.r : ch == 1 ? c.g : c.b; };
    auto mean = [&](const Box& box) {
      std::array<double, 3> m{0, 0, 0};
      double n = 0;
      for (std::size_t i = box.first; i < box.second; ++i) {
        for (int ch = 0; ch < 3; ++ch)
          m[ch] += channel(entries[i].colour, ch) * static_cast<double>(entries[i].count);
        n += static_cast<double>(entries[i].count);
      }
      for (double& v : m) v /= n;
      return m;
    };
    auto error = [&](const Box& box) {
      const auto m = mean(box);
      double e = 0;
      for (std::size_t i = box.first; i < box.second; ++i) {
        for (int ch = 0; ch < 3; ++ch) {
          const double d = channel(entries[i].colour, ch) - m[ch];
          e += d * d * static_cast<double>(entries[i].count);
        }
      }
      return e;
    };

    std::vector<Box> boxes{{0, entries.size()}};
    while (boxes.size() < budget) {
      std::size_t pick = boxes.size();
      double worst = 0.0;
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].second - boxes[i].first < 2) continue;
        const double e = error(boxes[i]);
        if (e > worst) {
          worst = e;
          pick = i;
        }
      }
      if (pick == boxes.size()) break;

      const Box box = boxes[pick];
      std::array<int, 3> lo{255, 255, 255};
      std::array<int, 3> hi{0, 0, 0};
      for (std::size_t i = box.first; i < box.second; ++i) {
        for (int ch = 0; ch < 3; ++ch) {
          lo[ch] = std::min<int>(lo[ch], channel(entries[i].colour, ch));
          hi[ch] = std::max<int>(hi[ch], channel(entries[i].colour, ch));
        }
      }
      int axis = 0;
      for (int ch = 1; ch < 3; ++ch) {
        if (hi[ch] - lo[ch] > hi[axis] - lo[axis]) axis = ch;
      }
      const auto first = entries.begin() + static_cast<std::ptrdiff_t>(box.first);
      const auto last = entries.begin() + static_cast<std::ptrdiff_t>(box.second);
      std::sort(first, last, [&](const Entry& x, const Entry& y) {
        const int cx = channel(x.colour, axis);
        const int cy = channel(y.colour, axis);
        return cx != cy ? cx < cy : Pack(x.colour) < Pack(y.colour);
      });
      std::uint64_t total = 0;
      for (auto it = first; it != last; ++it) total += it->count;
      std::uint64_t running = 0;
      std::size_t split = box.first + 1;
      for (std::size_t i = box.first; i + 1 < box.second; ++i) {
        running += entries[i].count;
        split = i + 1;
        if (running * 2 >= total) break;
      }
      boxes[pick] = {box.first, split};
      boxes.push_back({split, box.second});
    }
    for (const Box& box : boxes) {
      const auto m = mean(box);
      out.palette.push_back({ToByte(m[0]), ToByte(m[1]), ToByte(m[2])});
    }
  }

  out.indices.reserve(pixels.size());
  for (const Rgb8& p : pixels) {
    std::size_t best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < out.palette.size(); ++i) {
      const long dr = long{p.r} - out.palette[i].r;
      const long dg = long{p.g} - out.palette[i].g;
      const long db = long{p.b} - out.palette[i].b;
      const long d = dr * dr + dg * dg + db * db;
      if (bestDistance < 0 || d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
    out.indices.push_back(static_cast<std::uint8_t>(best));
  }
  return out;
}

}  // namespace zorbicle::asset_generator
