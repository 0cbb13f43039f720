#include "app/start_up.h"

#include <chrono>
#include <future>
#include <random>

#include "assets/assets.h"
#include "display/layout.h"
#include "display/net_screen.h"
#include "display/play_screen.h"
#include "display/replay_screen.h"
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
  return content;
}

}  // namespace

MatchSetup SetupOf(const Options& options) {
  MatchSetup setup;
  if (options.seed) {
    setup.seed = *options.seed;
  } else {
    std::random_device device;
    setup.seed = static_cast<std::uint64_t>(device()) << 32 | device();
  }
  for (std::size_t seat = 0; seat < setup.computers.size(); ++seat) {
    setup.computers[seat] = options.computer[seat];
    setup.skills[seat] = options.computer[seat].value_or(options.skill);
  }
  return setup;
}

StartedGame StartGame(const Options& options, std::string& error, StartExtras extras) {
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
  game.form->SetSound(options.sound);
  if (extras.session && extras.link != nullptr) {
    extras.netHooks.listener = std::move(extras.listener);
    game.screen =
        std::make_unique<display::NetScreen>(*game.form, *game.desktop, std::move(*extras.session),
                                             *extras.link, std::move(extras.netHooks));
  } else if (extras.replay) {
    game.screen = std::make_unique<display::ReplayScreen>(*game.form, std::move(*extras.replay),
                                                          std::move(extras.listener));
  } else {
    game.screen = std::make_unique<display::PlayScreen>(*game.form, *game.desktop,
                                                        extras.setup.value_or(SetupOf(options)),
                                                        std::move(extras.listener));
  }
  game.desktop->Attach(*game.form, *game.screen);
  for (int player = 1; player <= kMaxPlayers; ++player) {
    if (const auto& keys = extras.keys[static_cast<std::size_t>(player - 1)])
      game.form->BindSteering(player, *keys);
    if (const int pad = extras.pads[static_cast<std::size_t>(player - 1)]; pad != 0)
      game.form->ChoosePad(player, pad);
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
