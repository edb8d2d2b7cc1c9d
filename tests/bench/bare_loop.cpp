// SPDX-License-Identifier: MIT
// The least a program can do to show what the game shows: one borderless window covering the
// screen, presented through the window surface, and every 30 ms an 800 x 600 frame copied into
// the middle of it and put on the screen; asleep in SDL_WaitEventTimeout in between. scripts/bench
// sets the game's CPU time beside this one's.
//
// Usage: bare_loop [seconds]   (runs until closed or killed when no time is given)
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int FrameWidth = 800;
constexpr int FrameHeight = 600;
constexpr Uint64 TickMs = 30;

// A frame that is not all one value, so that nothing along the way can take a short cut.
std::vector<std::uint32_t> MakeFrame() {
  std::vector<std::uint32_t> frame(std::size_t{FrameWidth} * FrameHeight);
  for (std::size_t i = 0; i < frame.size(); ++i)
    frame[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
  return frame;
}

void Present(SDL_Window* window, const std::vector<std::uint32_t>& frame) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return;
  SDL_Rect area{surface->w / 2 - FrameWidth / 2, surface->h / 2 - FrameHeight / 2, FrameWidth,
                FrameHeight};
  SDL_Rect visible;
  const SDL_Rect whole{0, 0, surface->w, surface->h};
  if (!SDL_IntersectRect(&area, &whole, &visible)) return;
  for (int y = visible.y; y < visible.y + visible.h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * surface->pitch);
    std::memcpy(
        row + visible.x,
        frame.data() + static_cast<std::size_t>(y - area.y) * FrameWidth + (visible.x - area.x),
        static_cast<std::size_t>(visible.w) * sizeof(std::uint32_t));
  }
  SDL_UpdateWindowSurfaceRects(window, &visible, 1);
}

}  // namespace

int main(int argc, char** argv) {
  const Uint64 runMs = argc > 1 ? static_cast<Uint64>(std::atof(argv[1]) * 1000) : 0;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    SDL_Log("SDL_Init: %s", SDL_GetError());
    return 1;
  }
  SDL_DisplayMode mode;
  SDL_GetDesktopDisplayMode(0, &mode);
  SDL_Window* window = SDL_CreateWindow("bare loop", 0, 0, mode.w, mode.h,
                                        SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
  if (window == nullptr) {
    SDL_Log("SDL_CreateWindow: %s", SDL_GetError());
    return 1;
  }
  SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowWindow(window);
  const std::vector<std::uint32_t> frame = MakeFrame();
  const Uint64 start = SDL_GetTicks64();
  Uint64 due = start + TickMs;
  for (;;) {
    const Uint64 now = SDL_GetTicks64();
    if (runMs > 0 && now - start >= runMs) break;
    if (now >= due) {
      Present(window, frame);
      due += TickMs * (1 + (now - due) / TickMs);
      continue;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(due - now)) &&
        (event.type == SDL_QUIT ||
         (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)))
      break;
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
