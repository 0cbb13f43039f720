#include "platform/ttf_fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>

namespace zorbicle::platform {

namespace {

bool StartTtf() { return TTF_WasInit() > 0 || TTF_Init() == 0; }

std::string FileOf(FcPattern* match) {
  FcChar8* file = nullptr;
  if (match == nullptr || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return {};
  return reinterpret_cast<const char*>(file);
}

// The file fontconfig would use for this family, weight and character.
std::string Resolve(const FontRequest& request) {
  if (!FcInit()) return {};
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(request.family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  if (request.mustHave != 0) {
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, request.mustHave);
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    FcCharSetDestroy(chars);
  }
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string path = FileOf(match);
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return path;
}

// Where fontconfig knows of nothing, the usual places of a sans-serif font.
constexpr std::array<const char*, 4> kLastResorts{
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
};

bool Provides(TTF_Font* font, char32_t character) {
  return character == 0 || TTF_GlyphIsProvided32(font, static_cast<Uint32>(character)) != 0;
}

class TtfFont final : public Font {
 public:
  explicit TtfFont(TTF_Font* font) : font_(font) {}
  ~TtfFont() override { TTF_CloseFont(font_); }
  TtfFont(const TtfFont&) = delete;
  TtfFont& operator=(const TtfFont&) = delete;

  Image Render(const std::string& utf8) const override;
  int Width(const std::string& utf8) const override;
  int LineHeight() const override { return TTF_FontHeight(font_); }

 private:
  TTF_Font* font_;
};

Image TtfFont::Render(const std::string& utf8) const {
  if (utf8.empty()) return Image(0, LineHeight());
  SDL_Surface* rendered =
      TTF_RenderUTF8_Blended(font_, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) return Image(0, LineHeight());
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (argb == nullptr) return Image(0, LineHeight());
  Image image(argb->w, argb->h, 0);
  for (int y = 0; y < argb->h; ++y) {
    const auto* row =
        reinterpret_cast<const Argb*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    std::copy_n(row, argb->w, image.Row(y));
  }
  SDL_FreeSurface(argb);
  return image;
}

int TtfFont::Width(const std::string& utf8) const {
  int width = 0, height = 0;
  if (utf8.empty() || TTF_SizeUTF8(font_, utf8.c_str(), &width, &height) != 0) return 0;
  return width;
}

}  // namespace

std::unique_ptr<Font> OpenSystemFont(const FontRequest& request, std::string& error) {
  if (!StartTtf()) {
    error = std::string("cannot start the font renderer: ") + TTF_GetError();
    return nullptr;
  }
  std::string path = Resolve(request);
  TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), request.pixelSize);
  for (const char* fallback : kLastResorts) {
    if (font != nullptr) break;
    path = fallback;
    font = TTF_OpenFont(fallback, request.pixelSize);
  }
  if (font == nullptr) {
    error = "no font found for \"" + request.family + "\": install fonts-dejavu-core";
    return nullptr;
  }
  // A family without the character (a symbol font's stand-in) gives way to
  // any font that has it.
  if (!Provides(font, request.mustHave)) {
    FontRequest any = request;
    any.family = "sans-serif";
    const std::string other = Resolve(any);
    if (TTF_Font* replacement =
            other.empty() ? nullptr : TTF_OpenFont(other.c_str(), request.pixelSize);
        replacement != nullptr) {
      if (Provides(replacement, request.mustHave)) {
        TTF_CloseFont(font);
        font = replacement;
        path = other;
      } else {
        TTF_CloseFont(replacement);
      }
    }
  }
  // Real bold faces come from fontconfig; a family with no bold is emboldened.
  if (request.bold && path.find("Bold") == std::string::npos)
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  return std::make_unique<TtfFont>(font);
}

void StopFonts() {
  if (TTF_WasInit() > 0) TTF_Quit();
}

}  // namespace zorbicle::platform
