#include "app/start_up.h"

#include <chrono>
#include <future>
#include <random>

#include "assets/assets.h"
#include "display/layout.h"
#include "platform/pictures.h"
#include "platform/ttf_fonts.h"

namespace zorbicle::app {

namespace {

Image Decode(assets::Blob blob) { return platform::DecodeBmp(blob.data, blob.size); }

// Faces opened ahead of time, handed out once each when asked for; any other
// is opened when asked for.
class OpenedFonts {
 public:
  explicit OpenedFonts(int scale) {
    for (const platform::FontRequest& request : display::WindowFonts(scale)) {
      std::string error;
      if (auto font = platform::OpenSystemFont(request, error))
        opened_.push_back({request, std::move(font)});
    }
  }

  std::unique_ptr<platform::Font> Open(const platform::FontRequest& request, std::string& error) {
    for (auto& [made, font] : opened_) {
      if (made == request && font != nullptr) return std::move(font);
    }
    return platform::OpenSystemFont(request, error);
  }

 private:
  std::vector<std::pair<platform::FontRequest, std::unique_ptr<platform::Font>>> opened_;
};

// The slow part of loading, done on a second core while the window opens:
// the pictures decoded and the window's faces opened.
display::WindowContent LoadContent(int scale) {
  display::WindowContent content;
  content.pictures = {Decode(assets::SidePanelTexture()), Decode(assets::Logo())};
  content.background = [] { return Decode(assets::ArenaBackground()); };
  auto fonts = std::make_shared<OpenedFonts>(scale);
  content.fonts = [fonts](const platform::FontRequest& request, std::string& error) {
    return fonts->Open(request, error);
  };
  content.scale = scale;
  content.seed = std::random_device{}();
  return content;
}

}  // namespace

StartedGame StartGame(const Options& options, std::string& error) {
  StartedGame game;
  game.session = std::make_unique<platform::Session>();
  // The loading starts at the desktop's scale or the one asked for; the
  // window tells the real one once it is on a screen.
  const int scale = options.scale > 0 ? options.scale : platform::DesktopScale();
  auto loading = std::async(std::launch::async, [scale] {
    display::WindowContent content = LoadContent(scale);
    platform::ReleaseThreadState();
    return content;
  });
  platform::Window* window = game.session->OpenWindow(
      {"Zorbicle", display::kFormWidth, display::kFormHeight, scale}, error);
  if (window == nullptr) return game;
  window->SetIcons(std::vector<Image>{Decode(assets::Icon32()), Decode(assets::Icon16())});
  game.keyboard = std::make_unique<platform::Keyboard>(*window);
  game.desktop = std::make_unique<DesktopGame>(*game.session, *game.keyboard);
  game.form = display::MainWindow::Create(loading.get(), *game.desktop, error);
  if (game.form == nullptr) return game;
  game.desktop->Attach(*game.form);
  for (int player = 1; player <= kMaxPlayers; ++player) {
    const std::optional<Skill> computer = options.computer[static_cast<std::size_t>(player - 1)];
    game.form->SetComputerSkill(player, computer.value_or(options.skill));
    if (computer) game.form->HandToComputer(player, computer);
  }
  window->SetTitle(game.form->Caption());
  window->CentreOnScreen();
  window->RestrictDecorations();
  window->Show();
  // The drawable's new size comes back as an exposure, as for F11.
  if (options.fullscreen) window->SetFullscreen(true);
  game.desktop->OnExposed();
  game.session->StartPads();
  return game;
}

void RunGame(StartedGame& game, platform::LoopClient& client) {
  platform::RunEventLoop(*game.session->TheWindow(), *game.keyboard, client,
                         std::chrono::milliseconds(50));
}

}  // namespace zorbicle::app
