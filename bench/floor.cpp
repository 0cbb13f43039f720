// The floor: the least a 662 x 371 SDL window can do that still shows a frame
// every 50 ms. The software renderer clears and presents on a steady-clock
// deadline; between frames the program sleeps in SDL_WaitEventTimeout. It does
// nothing else and closes on SDL_QUIT (the window's close button included).
// bench/footprint.sh sets the game's start-up time, CPU share and memory
// beside this program's.
#include <SDL.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int kWidth = 662;
constexpr int kHeight = 371;
constexpr std::chrono::milliseconds kPeriod(50);

}  // namespace

int main(int, char**) {
  using Clock = std::chrono::steady_clock;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bench_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bench_floor", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
  SDL_Renderer* renderer =
      window == nullptr ? nullptr : SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    std::fprintf(stderr, "bench_floor: %s\n", SDL_GetError());
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }

  auto deadline = Clock::now();
  for (bool running = true; running;) {
    const auto now = Clock::now();
    if (now >= deadline) {
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
      deadline += kPeriod;
      if (deadline <= now) deadline = now + kPeriod;
      continue;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(wait.count())) == 0) continue;
    do {
      if (event.type == SDL_QUIT) running = false;
    } while (SDL_PollEvent(&event));
  }

  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
