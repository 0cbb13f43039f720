#include "tools/asset_generator/wav.h"

#include <string_view>

namespace zorbicle::asset_generator {

namespace {

// A byte at a time: GCC 12 at -O3 takes a range insert into the reserved
// buffer for a write past its end and, with warnings as errors, stops the build.
void PutTag(Bytes& out, std::string_view tag) {
  for (const char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}

}  // namespace

Bytes EncodeWav(int rate, const std::vector<std::int16_t>& samples) {
  const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  Bytes out;
  out.reserve(44 + dataSize);
  PutTag(out, "RIFF");
  PutLe32(out, 36 + dataSize);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLe32(out, 16);
  PutLe16(out, 1);  // PCM
  PutLe16(out, 1);  // mono
  PutLe32(out, static_cast<std::uint32_t>(rate));
  PutLe32(out, static_cast<std::uint32_t>(rate) * 2);  // bytes a second
  PutLe16(out, 2);                                     // bytes a frame
  PutLe16(out, 16);                                    // bits a sample
  PutTag(out, "data");
  PutLe32(out, dataSize);
  for (const std::int16_t sample : samples) PutLe16(out, static_cast<std::uint16_t>(sample));
  return out;
}

}  // namespace zorbicle::asset_generator
