// Text in one face at one size, as the window's labels and the message box
// draw it: each line rendered into an alpha mask. No SDL here; the system's
// fonts come from ttf_fonts.h, tests use faces of their own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"

namespace zorbicle::platform {

struct FontRequest {
  std::string family;  // "Verdana", "sans-serif", ...
  int pixelSize = 11;  // the em size in pixels: 8.25 pt at 96 dpi is 11
  bool bold = false;
  // A character the font must have; where the family lacks it, any installed
  // font that has it is taken instead (0: any font will do).
  char32_t mustHave = 0;
  friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

class Font {
 public:
  virtual ~Font() = default;

  // The text on one line as an alpha mask (white, coverage in alpha); its
  // width is the text's advance, its height the font's line height.
  virtual Image Render(const std::string& utf8) const = 0;
  virtual int Width(const std::string& utf8) const = 0;
  virtual int LineHeight() const = 0;

  // Splits text into lines no wider than width, breaking between words.
  std::vector<std::string> Wrap(const std::string& utf8, int width) const;
};

// Opens a face, or gives null with a one-line reason in error.
using FontOpener = std::function<std::unique_ptr<Font>(const FontRequest&, std::string& error)>;

}  // namespace zorbicle::platform
