// Zorbicle asset generator.
//
// Draws every picture the game ships and writes it into the folder named on
// the command line:
//
//   arena_background.bmp   500 x 300, 24-bit
//   side_panel.bmp         182 x 360, 8-bit palette
//   logo.bmp               256 x 47,  8-bit palette
//   icon32.bmp, icon16.bmp 32 x 32 and 16 x 16, 4-bit palette
//   icons/zorbicle-<N>.png N in 16 32 48 64 128 256, RGBA, for desktop installs
//
// Usage: zorbicle_asset_generator <output-folder>
//
// Everything is procedural and every random stream has a fixed seed, so a run
// redraws byte-identical files. Floating point work sticks to + - * / and
// sqrt (all correctly rounded), so the output does not depend on the maths
// library either.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Colours and small maths helpers

struct Color {
  double r = 0.0;
  double g = 0.0;
  double b = 0.0;
  double a = 1.0;
};

Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a}; }
Color operator*(Color c, double k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Color Lerp(Color x, Color y, double t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}

double Clamp(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

double Smoothstep(double e0, double e1, double x) {
  const double t = Clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

struct Rgb8 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

std::uint8_t ToByte(double v) {
  return static_cast<std::uint8_t>(std::floor(Clamp(v, 0.0, 255.0) + 0.5));
}

Rgb8 ToRgb8(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b)}; }

std::uint32_t Pack(Rgb8 c) { return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; }

// The four player colours, as the arena paints them at full brightness.
constexpr std::array<Color, 4> kPlayerColors = {{
    {0, 255, 0, 1},      // green
    {255, 128, 255, 1},  // pink
    {0, 255, 255, 1},    // cyan
    {255, 255, 0, 1},    // yellow
}};

// ---------------------------------------------------------------------------
// Randomness: splitmix64 for streams, a hashed lattice for value noise.

std::uint64_t Mix64(std::uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  double Uniform() {  // [0, 1)
    state_ += 0x9E3779B97F4A7C15ull;
    return static_cast<double>(Mix64(state_) >> 11) * 0x1p-53;
  }

 private:
  std::uint64_t state_;
};

double Lattice(std::int64_t x, std::int64_t y, std::uint64_t seed) {
  const std::uint64_t key =
      Mix64(seed ^ Mix64(static_cast<std::uint64_t>(x) * 0x632BE59BD9B4E019ull +
                         static_cast<std::uint64_t>(y)));
  return static_cast<double>(key >> 11) * 0x1p-53;
}

double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

// Smooth value noise in [0, 1].
double ValueNoise(double x, double y, std::uint64_t seed) {
  const double fx = std::floor(x);
  const double fy = std::floor(y);
  const auto ix = static_cast<std::int64_t>(fx);
  const auto iy = static_cast<std::int64_t>(fy);
  const double tx = Fade(x - fx);
  const double ty = Fade(y - fy);
  const double top =
      Lattice(ix, iy, seed) + (Lattice(ix + 1, iy, seed) - Lattice(ix, iy, seed)) * tx;
  const double bottom =
      Lattice(ix, iy + 1, seed) + (Lattice(ix + 1, iy + 1, seed) - Lattice(ix, iy + 1, seed)) * tx;
  return top + (bottom - top) * ty;
}

// Fractal sum of value noise, normalised back to [0, 1].
double Fbm(double x, double y, std::uint64_t seed, int octaves) {
  double sum = 0.0;
  double amplitude = 1.0;
  double total = 0.0;
  for (int i = 0; i < octaves; ++i) {
    sum += ValueNoise(x, y, seed + static_cast<std::uint64_t>(i) * 7919u) * amplitude;
    total += amplitude;
    x = x * 2.0 + 17.31;
    y = y * 2.0 + 3.77;
    amplitude *= 0.5;
  }
  return sum / total;
}

// ---------------------------------------------------------------------------
// Canvas

struct Image {
  Image(int w, int h, Color fill = {})
      : width(w), height(h), pixels(static_cast<std::size_t>(w * h), fill) {}
  Color& At(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
  const Color& At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }

  // Paints [x0, x1) x [y0, y1), clipped, with straight alpha blending.
  void FillRect(int x0, int y0, int x1, int y1, Color c) {
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y) {
      for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
        Color& d = At(x, y);
        const double a = c.a;
        d = {d.r + (c.r - d.r) * a, d.g + (c.g - d.g) * a, d.b + (c.b - d.b) * a, d.a};
      }
    }
  }

  // Box filter by an integer factor; colours are averaged weighted by alpha.
  Image Downsample(int factor) const {
    Image out(width / factor, height / factor);
    const double n = static_cast<double>(factor * factor);
    for (int y = 0; y < out.height; ++y) {
      for (int x = 0; x < out.width; ++x) {
        Color sum{0, 0, 0, 0};
        for (int sy = 0; sy < factor; ++sy) {
          for (int sx = 0; sx < factor; ++sx) {
            const Color& c = At(x * factor + sx, y * factor + sy);
            sum.r += c.r * c.a;
            sum.g += c.g * c.a;
            sum.b += c.b * c.a;
            sum.a += c.a;
          }
        }
        Color& o = out.At(x, y);
        o.a = sum.a / n;
        if (sum.a > 0.0) o = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, o.a};
      }
    }
    return out;
  }

  std::vector<Rgb8> ToRgb8() const {
    std::vector<Rgb8> out;
    out.reserve(pixels.size());
    for (const Color& c : pixels) out.push_back(::ToRgb8(c));
    return out;
  }

  int width;
  int height;
  std::vector<Color> pixels;
};

// ---------------------------------------------------------------------------
// Palette reduction: median cut over the distinct colours, splitting the box
// with the largest squared error first. Pinned colours go into the palette
// unchanged and pixels of exactly that colour keep it.

struct Indexed {
  std::vector<Rgb8> palette;
  std::vector<std::uint8_t> indices;
};

Indexed Quantize(const std::vector<Rgb8>& pixels, std::size_t max_colors,
                 const std::vector<Rgb8>& pinned) {
  struct Entry {
    Rgb8 color;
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
  const std::size_t budget = max_colors - pinned.size();

  if (entries.size() <= budget) {
    for (const Entry& e : entries) out.palette.push_back(e.color);
  } else {
    using Box = std::pair<std::size_t, std::size_t>;  // [first, last)
    auto channel = [](const Rgb8& c, int ch) { return ch == 0 ? c.r : ch == 1 ? c.g : c.b; };
    auto mean = [&](const Box& box) {
      std::array<double, 3> m{0, 0, 0};
      double n = 0;
      for (std::size_t i = box.first; i < box.second; ++i) {
        for (int ch = 0; ch < 3; ++ch)
          m[ch] += channel(entries[i].color, ch) * static_cast<double>(entries[i].count);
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
          const double d = channel(entries[i].color, ch) - m[ch];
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
          lo[ch] = std::min<int>(lo[ch], channel(entries[i].color, ch));
          hi[ch] = std::max<int>(hi[ch], channel(entries[i].color, ch));
        }
      }
      int axis = 0;
      for (int ch = 1; ch < 3; ++ch) {
        if (hi[ch] - lo[ch] > hi[axis] - lo[axis]) axis = ch;
      }
      const auto first = entries.begin() + static_cast<std::ptrdiff_t>(box.first);
      const auto last = entries.begin() + static_cast<std::ptrdiff_t>(box.second);
      std::sort(first, last, [&](const Entry& x, const Entry& y) {
        const int cx = channel(x.color, axis);
        const int cy = channel(y.color, axis);
        return cx != cy ? cx < cy : Pack(x.color) < Pack(y.color);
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
    long best_distance = -1;
    for (std::size_t i = 0; i < out.palette.size(); ++i) {
      const long dr = long{p.r} - out.palette[i].r;
      const long dg = long{p.g} - out.palette[i].g;
      const long db = long{p.b} - out.palette[i].b;
      const long d = dr * dr + dg * dg + db * db;
      if (best_distance < 0 || d < best_distance) {
        best_distance = d;
        best = i;
      }
    }
    out.indices.push_back(static_cast<std::uint8_t>(best));
  }
  return out;
}

// ---------------------------------------------------------------------------
// File formats

using Bytes = std::vector<std::uint8_t>;

void PutLe16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutLe32(Bytes& out, std::uint32_t v) {
  PutLe16(out, v & 0xFFFFu);
  PutLe16(out, v >> 16);
}
void PutBe32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Uncompressed Windows BMP with a BITMAPINFOHEADER, rows stored bottom-up and
// padded to 4 bytes. bpp 24 takes `rgb`; bpp 4 and 8 take `palette` + `indices`.
Bytes EncodeBmp(int width, int height, int bpp, const std::vector<Rgb8>& rgb,
                const Indexed& indexed) {
  const std::uint32_t palette_entries = bpp <= 8 ? (1u << bpp) : 0u;
  const std::uint32_t stride =
      ((static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(bpp) + 31u) / 32u) * 4u;
  const std::uint32_t image_size = stride * static_cast<std::uint32_t>(height);
  const std::uint32_t data_offset = 14u + 40u + palette_entries * 4u;

  Bytes out;
  out.reserve(data_offset + image_size);
  out.push_back('B');
  out.push_back('M');
  PutLe32(out, data_offset + image_size);
  PutLe32(out, 0);  // reserved
  PutLe32(out, data_offset);

  PutLe32(out, 40);  // BITMAPINFOHEADER
  PutLe32(out, static_cast<std::uint32_t>(width));
  PutLe32(out, static_cast<std::uint32_t>(height));  // positive: bottom-up
  PutLe16(out, 1);                                   // planes
  PutLe16(out, static_cast<std::uint32_t>(bpp));
  PutLe32(out, 0);  // BI_RGB
  PutLe32(out, image_size);
  PutLe32(out, 2835);  // 72 dpi
  PutLe32(out, 2835);
  PutLe32(out, palette_entries);
  PutLe32(out, 0);  // all colours important

  for (std::uint32_t i = 0; i < palette_entries; ++i) {
    const Rgb8 c = i < indexed.palette.size() ? indexed.palette[i] : Rgb8{};
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }

  for (int y = height - 1; y >= 0; --y) {
    const std::size_t row_start = out.size();
    for (int x = 0; x < width; ++x) {
      const auto i = static_cast<std::size_t>(y * width + x);
      if (bpp == 24) {
        out.push_back(rgb[i].b);
        out.push_back(rgb[i].g);
        out.push_back(rgb[i].r);
      } else if (bpp == 8) {
        out.push_back(indexed.indices[i]);
      } else if (x % 2 == 0) {  // bpp 4: high nibble is the left pixel
        out.push_back(static_cast<std::uint8_t>(indexed.indices[i] << 4));
      } else {
        out.back() = static_cast<std::uint8_t>(out.back() | (indexed.indices[i] & 0x0F));
      }
    }
    while (out.size() - row_start < stride) out.push_back(0);
  }
  return out;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t Adler32(const Bytes& data) {
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (std::uint8_t v : data) {
    a = (a + v) % 65521u;
    b = (b + a) % 65521u;
  }
  return (b << 16) | a;
}

void PutPngChunk(Bytes& out, const char (&type)[5], const Bytes& payload) {
  PutBe32(out, static_cast<std::uint32_t>(payload.size()));
  const std::size_t crc_start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), payload.begin(), payload.end());
  PutBe32(out, Crc32(out.data() + crc_start, out.size() - crc_start));
}

// 8-bit RGBA PNG; the zlib stream holds stored (uncompressed) deflate blocks.
Bytes EncodePng(const Image& image) {
  Bytes raw;
  raw.reserve(static_cast<std::size_t>(image.height * (1 + image.width * 4)));
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < image.width; ++x) {
      const Color& c = image.At(x, y);
      const Rgb8 p = ToRgb8(c);
      raw.insert(raw.end(), {p.r, p.g, p.b, ToByte(c.a * 255.0)});
    }
  }

  Bytes zlib{0x78, 0x01};
  constexpr std::size_t kMaxBlock = 65535;
  std::size_t pos = 0;
  do {
    const std::size_t len = std::min(kMaxBlock, raw.size() - pos);
    const bool last = pos + len == raw.size();
    zlib.push_back(last ? 1 : 0);  // BFINAL, BTYPE = 00 (stored)
    PutLe16(zlib, static_cast<std::uint32_t>(len));
    PutLe16(zlib, static_cast<std::uint32_t>(~len & 0xFFFFu));
    zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                raw.begin() + static_cast<std::ptrdiff_t>(pos + len));
    pos += len;
  } while (pos < raw.size());
  PutBe32(zlib, Adler32(raw));

  Bytes header;
  PutBe32(header, static_cast<std::uint32_t>(image.width));
  PutBe32(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(),
                {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no filter tricks, no interlace

  Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutPngChunk(out, "IHDR", header);
  PutPngChunk(out, "IDAT", zlib);
  PutPngChunk(out, "IEND", {});
  return out;
}

// ---------------------------------------------------------------------------
// Arena background: deep night-blue, a faint line on every 6-pixel cell edge,
// slate haze, vignette and grain. Kept far below the trails' brightness.

Image DrawArenaBackground() {
  constexpr int kWidth = 500;
  constexpr int kHeight = 300;
  constexpr int kCell = 6;
  const Color top{18, 25, 50};
  const Color bottom{9, 12, 28};
  const Color haze_tint{7, 9, 16};
  const Color grid_tint{7, 10, 17};
  Rng grain(0x5EED0001);

  Image img(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double u = x / (kWidth - 1.0);
      const double v = y / (kHeight - 1.0);
      Color c = Lerp(top, bottom, Smoothstep(0.0, 1.0, v));

      const double haze = Fbm(x / 120.0, y / 120.0, 0xA5E11, 4);
      c = c + haze_tint * ((haze - 0.5) * 2.2);

      const double dx = (u - 0.5) * 2.0;
      const double dy = (v - 0.5) * 2.0;
      const double vignette = 1.0 - 0.42 * Smoothstep(0.25, 1.6, dx * dx * 0.7 + dy * dy * 0.9);
      c = c * vignette;

      const bool on_x = x % kCell == 0;
      const bool on_y = y % kCell == 0;
      double grid = (on_x || on_y) ? 1.0 : 0.0;
      if (on_x && on_y) grid = 1.5;
      if ((on_x && x % (kCell * 10) == 0) || (on_y && y % (kCell * 10) == 0)) grid *= 1.4;
      c = c + grid_tint * (grid * vignette);

      const double noise = grain.Uniform() - 0.5;
      c = c + Color{2.0, 2.0, 3.0} * noise;
      img.At(x, y) = c;
    }
  }
  return img;
}

// ---------------------------------------------------------------------------
// Side panel: marbled dark-blue stone with a brushed grain, every pixel on the
// line from (37,37,87) to (128,128,178).

Indexed DrawSidePanel(int& width, int& height) {
  width = 182;
  height = 360;
  std::vector<double> level(static_cast<std::size_t>(width * height));
  Rng grain(0x5EED0002);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double wx = Fbm(x / 80.0, y / 80.0, 0xB0A1, 4);
      const double wy = Fbm(x / 80.0 + 5.2, y / 80.0 + 1.3, 0xB0A2, 4);
      const double m = Fbm(x / 60.0 + 3.0 * wx, y / 60.0 + 3.0 * wy, 0xB0A3, 5);
      // Thin bright veins where the warped field crosses its midpoint.
      double vein = 1.0 - std::abs(m - 0.5) * 10.0;
      vein = vein > 0.0 ? vein * vein * vein : 0.0;
      // Long horizontal strokes of a brush, barely there.
      const double brushed = Fbm(x / 140.0, y / 5.0, 0xB0A4, 3);
      const double body = Smoothstep(0.3, 0.9, m);
      const double t = 0.45 * body * body * body + 0.28 * vein + 0.10 * brushed * brushed +
                       0.03 * grain.Uniform();
      level[static_cast<std::size_t>(y * width + x)] = t;
    }
  }
  const auto [lo_it, hi_it] = std::minmax_element(level.begin(), level.end());
  const double lo = *lo_it;
  const double hi = *hi_it;

  Indexed out;
  for (int i = 0; i < 256; ++i) {
    const auto step = static_cast<std::uint8_t>((91 * i + 127) / 255);
    out.palette.push_back({static_cast<std::uint8_t>(37 + step),
                           static_cast<std::uint8_t>(37 + step),
                           static_cast<std::uint8_t>(87 + step)});
  }
  for (double t : level) {
    // Stretch to the full range (so both end colours occur), then bend the
    // curve so most of the panel stays dark behind its white text.
    const double n = (t - lo) / (hi - lo);
    out.indices.push_back(ToByte(n * std::sqrt(n) * 255.0));
  }
  return out;
}

// ---------------------------------------------------------------------------
// Logo: "ZORBICLE" built from trail cells, with the four players' trails
// running underneath on a white panel.

using Glyph = std::array<const char*, 7>;

struct Letter {
  char ch;
  Glyph rows;
};

constexpr std::array<Letter, 8> kFont = {{
    {'Z', {"#####", "...##", "..##.", "..#..", ".##..", "##...", "#####"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.##.", "#..##", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
}};

const Glyph& GlyphFor(char ch) {
  for (const Letter& l : kFont) {
    if (l.ch == ch) return l.rows;
  }
  return kFont[0].rows;
}

int GlyphWidth(const Glyph& g) { return static_cast<int>(std::string(g[0]).size()); }

Indexed DrawLogo(int& width, int& height) {
  width = 256;
  height = 47;
  constexpr int kScale = 4;  // supersampling
  constexpr int kCell = 5;   // one font pixel
  const std::string word = "ZORBICLE";

  int cells_wide = -1;
  for (char ch : word) cells_wide += GlyphWidth(GlyphFor(ch)) + 1;
  const int text_w = cells_wide * kCell;
  const int left = (width - text_w) / 2;
  const int top = 3;

  const Color white{255, 255, 255};
  const Color face_top{30, 42, 98};
  const Color face_bottom{14, 20, 52};
  Image img(width * kScale, height * kScale, white);

  // Trails underneath the word: one per player, tail faint, head at full
  // brightness, each a little longer than the one before.
  const int trail_y = top + 7 * kCell + 3;
  const int trail_h = 4;
  const int seg_gap = 3;
  const int seg_w = (text_w - 3 * seg_gap) / 4;
  for (int p = 0; p < 4; ++p) {
    const int x0 = left + p * (seg_w + seg_gap);
    for (int x = x0; x < x0 + seg_w; ++x) {
      const double t = static_cast<double>(x - x0) / (seg_w - 1);
      const Color c = kPlayerColors[static_cast<std::size_t>(p)] * (0.62 + 0.38 * t);
      // Pale where faint so the tail fades into the white panel.
      const Color shown = Lerp(Lerp(white, c, 0.35), c, Smoothstep(0.0, 0.7, t));
      img.FillRect(x * kScale, trail_y * kScale, (x + 1) * kScale, (trail_y + trail_h) * kScale,
                   shown);
    }
    // The head: a darker rim so even the yellow reads on white.
    const Color head = kPlayerColors[static_cast<std::size_t>(p)] * 0.8;
    const int hx = x0 + seg_w - trail_h;
    img.FillRect(hx * kScale, trail_y * kScale, (hx + trail_h) * kScale,
                 (trail_y + trail_h) * kScale, head);
    img.FillRect(hx * kScale + kScale, trail_y * kScale + kScale, (hx + trail_h) * kScale - kScale,
                 (trail_y + trail_h) * kScale - kScale, kPlayerColors[static_cast<std::size_t>(p)]);
  }

  auto for_each_cell = [&](auto&& paint) {
    int cx = left;
    for (char ch : word) {
      const Glyph& g = GlyphFor(ch);
      for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < GlyphWidth(g); ++col) {
          if (g[static_cast<std::size_t>(row)][col] == '#')
            paint(cx + col * kCell, top + row * kCell);
        }
      }
      cx += (GlyphWidth(g) + 1) * kCell;
    }
  };

  // Soft drop shadow first, then the letter faces on top.
  for_each_cell([&](int x, int y) {
    img.FillRect((x + 2) * kScale, (y + 2) * kScale, (x + kCell + 2) * kScale,
                 (y + kCell + 2) * kScale, Color{150, 160, 190, 0.55});
  });
  for_each_cell([&](int x, int y) {
    for (int sy = 0; sy < kCell * kScale; ++sy) {
      const double t = static_cast<double>(y * kScale + sy - top * kScale) / (7.0 * kCell * kScale);
      img.FillRect(x * kScale, y * kScale + sy, (x + kCell) * kScale, y * kScale + sy + 1,
                   Lerp(face_top, face_bottom, t));
    }
  });
  // A one-pixel highlight along the upper edges of each letter gives the
  // blocks a little relief without striping every cell.
  const int rows = 7;
  int gx = left;
  for (char ch : word) {
    const Glyph& g = GlyphFor(ch);
    for (int row = 0; row < rows; ++row) {
      for (int col = 0; col < GlyphWidth(g); ++col) {
        if (g[static_cast<std::size_t>(row)][col] != '#') continue;
        if (row > 0 && g[static_cast<std::size_t>(row - 1)][col] == '#') continue;
        const int x = gx + col * kCell;
        const int y = top + row * kCell;
        img.FillRect(x * kScale, y * kScale, (x + kCell) * kScale, (y + 1) * kScale,
                     Color{110, 130, 200, 0.6});
      }
    }
    gx += (GlyphWidth(g) + 1) * kCell;
  }

  const Image small = img.Downsample(kScale);
  return Quantize(small.ToRgb8(), 256, {{255, 255, 255}});
}

// ---------------------------------------------------------------------------
// Icon: a dark arena tile, 8 x 8 cells, where a green and a pink trail turn
// towards each other. Drawn afresh at each size; cells stay pixel-aligned.

struct TrailCell {
  int x;
  int y;
};

std::vector<TrailCell> TrailPath(std::initializer_list<TrailCell> corners) {
  std::vector<TrailCell> path;
  auto it = corners.begin();
  TrailCell at = *it;
  path.push_back(at);
  for (++it; it != corners.end(); ++it) {
    while (at.x != it->x || at.y != it->y) {
      at.x += (it->x > at.x) - (it->x < at.x);
      at.y += (it->y > at.y) - (it->y < at.y);
      path.push_back(at);
    }
  }
  return path;
}

Image DrawIcon(int size, bool rounded_corners) {
  constexpr int kCells = 8;
  const int cell = size / kCells;
  const int ss = std::max(2, std::min(8, 512 / size));

  struct Trail {
    std::vector<TrailCell> cells;
    Color color;
  };
  const std::array<Trail, 2> trails = {{
      {TrailPath({{1, 7}, {1, 2}, {4, 2}}), kPlayerColors[0]},
      {TrailPath({{6, 0}, {6, 5}, {3, 5}}), kPlayerColors[1]},
  }};

  const double radius = rounded_corners ? size * 0.17 : 0.0;
  const double rim = std::max(1.0, size / 48.0);
  const double grid_line = std::max(1.0, size / 96.0);

  Image hi(size * ss, size * ss, Color{0, 0, 0, 0});
  for (int py = 0; py < size * ss; ++py) {
    for (int px = 0; px < size * ss; ++px) {
      const double x = (px + 0.5) / ss;
      const double y = (py + 0.5) / ss;

      // Rounded tile outline.
      double edge = std::min(std::min(x, size - x), std::min(y, size - y));
      if (radius > 0.0) {
        const double cx = Clamp(x, radius, size - radius);
        const double cy = Clamp(y, radius, size - radius);
        const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
        if (d > radius) continue;  // outside: stays transparent
        edge = std::min(edge, radius - d);
      }

      const double u = x / size;
      const double v = y / size;
      Color c = Lerp(Color{26, 36, 78}, Color{8, 11, 28}, Smoothstep(0.0, 1.0, (u + v) * 0.5));

      // Faint cell grid, only once cells are big enough to show it.
      if (cell >= 6) {
        const double gx = x - std::floor(x / cell) * cell;
        const double gy = y - std::floor(y / cell) * cell;
        if (gx < grid_line || gy < grid_line) c = c + Color{8, 12, 22};
      }

      // Glow around the heads.
      if (size >= 48) {
        for (const Trail& t : trails) {
          const TrailCell h = t.cells.back();
          const double hx = (h.x + 0.5) * cell;
          const double hy = (h.y + 0.5) * cell;
          const double d = std::sqrt((x - hx) * (x - hx) + (y - hy) * (y - hy)) / (cell * 1.8);
          if (d < 1.0) c = c + t.color * (0.30 * (1.0 - d) * (1.0 - d));
        }
      }

      // Trails: tail at 62 %, head at full brightness, as in the arena.
      const int cx = std::min(static_cast<int>(x) / cell, kCells - 1);
      const int cy = std::min(static_cast<int>(y) / cell, kCells - 1);
      for (const Trail& t : trails) {
        for (std::size_t i = 0; i < t.cells.size(); ++i) {
          if (t.cells[i].x != cx || t.cells[i].y != cy) continue;
          const double k = static_cast<double>(i) / static_cast<double>(t.cells.size() - 1);
          c = t.color * (0.62 + 0.38 * k);
          if (i + 1 == t.cells.size() && cell >= 4) {
            // Bright core on the head.
            const double lx = x - cx * cell;
            const double ly = y - cy * cell;
            const double inset = cell * 0.25;
            if (lx >= inset && lx < cell - inset && ly >= inset && ly < cell - inset) {
              c = Lerp(c, Color{255, 255, 255}, 0.65);
            }
          }
        }
      }

      // Lighter rim around the tile.
      if (edge < rim && size >= 32) c = Lerp(c, Color{90, 110, 170}, 0.55);
      c.a = 1.0;
      hi.At(px, py) = c;
    }
  }
  return hi.Downsample(ss);
}

// The colours a 16-colour icon must not lose: the two heads and their cores.
std::vector<Rgb8> IconKeyColors(int size) {
  const Image icon = DrawIcon(size, false);
  const int cell = size / 8;
  std::vector<Rgb8> keys;
  for (const TrailCell head : {TrailCell{4, 2}, TrailCell{3, 5}}) {
    for (const int at : {0, cell / 2}) {
      const Rgb8 c = ToRgb8(icon.At(head.x * cell + at, head.y * cell + at));
      if (std::find(keys.begin(), keys.end(), c) == keys.end()) keys.push_back(c);
    }
  }
  return keys;
}

// ---------------------------------------------------------------------------

bool WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::cerr << "zorbicle_asset_generator: cannot write " << path << "\n";
    return false;
  }
  std::cout << "wrote " << path.string() << " (" << bytes.size() << " bytes)\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << (argc > 0 ? argv[0] : "zorbicle_asset_generator")
              << " <output-folder>\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir / "icons", ec);
  if (ec) {
    std::cerr << "zorbicle_asset_generator: cannot create " << (dir / "icons") << ": "
              << ec.message() << "\n";
    return 1;
  }

  bool ok = true;
  {
    const Image bg = DrawArenaBackground();
    ok &= WriteFile(dir / "arena_background.bmp",
                    EncodeBmp(bg.width, bg.height, 24, bg.ToRgb8(), {}));
  }
  {
    int w = 0;
    int h = 0;
    const Indexed panel = DrawSidePanel(w, h);
    ok &= WriteFile(dir / "side_panel.bmp", EncodeBmp(w, h, 8, {}, panel));
  }
  {
    int w = 0;
    int h = 0;
    const Indexed logo = DrawLogo(w, h);
    ok &= WriteFile(dir / "logo.bmp", EncodeBmp(w, h, 8, {}, logo));
  }
  for (int size : {32, 16}) {
    const Image icon = DrawIcon(size, false);
    // Keep the trail heads exact; the rest shares what is left of 16 colours.
    const Indexed indexed = Quantize(icon.ToRgb8(), 16, IconKeyColors(size));
    ok &= WriteFile(dir / ("icon" + std::to_string(size) + ".bmp"),
                    EncodeBmp(size, size, 4, {}, indexed));
  }
  for (int size : {16, 32, 48, 64, 128, 256}) {
    ok &= WriteFile(dir / "icons" / ("zorbicle-" + std::to_string(size) + ".png"),
                    EncodePng(DrawIcon(size, true)));
  }
  return ok ? 0 : 1;
}
