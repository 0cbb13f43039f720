// Text in the game's fonts. Families are resolved by fontconfig to whatever
// the system has ("Verdana" becomes its nearest substitute), and rendered by
// SDL_ttf into images the window is composed from.
//
// Callers: the main window, while loading and whenever a label's text changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"

typedef struct _TTF_Font TTF_Font;

namespace zorbicle::platform {

struct FontRequest {
  std::string family;  // "Verdana", "sans-serif", ...
  int pixelSize = 11;  // the em size in pixels: 8.25 pt at 96 dpi is 11
  bool bold = false;
  // A character the font must have; where the family lacks it, any installed
  // font that has it is taken instead (0: any font will do).
  char32_t mustHave = 0;
};

class Font {
 public:
  // Null, with a one-line reason in error, when no font at all can be opened.
  static std::unique_ptr<Font> Open(const FontRequest& request, std::string& error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The text on one line as an alpha mask (white, coverage in alpha); its
  // width is the text's advance, its height the font's line height.
  Image Render(const std::string& utf8) const;
  int Width(const std::string& utf8) const;
  // Splits text into lines no wider than width, breaking between words.
  std::vector<std::string> Wrap(const std::string& utf8, int width) const;
  int LineHeight() const;
  const std::string& Path() const { return path_; }

 private:
  Font(TTF_Font* font, std::string path) : font_(font), path_(std::move(path)) {}
  TTF_Font* font_;
  std::string path_;
};

}  // namespace zorbicle::platform
