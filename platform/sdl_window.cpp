// The SDL2 back end of the window system: one borderless window covering the screen, presented
// through the window surface.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/exception.h"
#include "platform/resources.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_x11.h"
#include "platform/window_system.h"

namespace {

struct KeyName {
  SDL_Keycode Sdl;
  WORD Vk;
};

// The keys the game knows, as the key-down event delivers them. Keys not listed are dropped.
constexpr KeyName KeyCodes[] = {
    {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},    {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13},
    {SDLK_ESCAPE, 27},   {SDLK_SPACE, 32}, {SDLK_PAGEUP, 33}, {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},      {SDLK_HOME, 36},  {SDLK_LEFT, 37},   {SDLK_UP, 38},
    {SDLK_RIGHT, 39},    {SDLK_DOWN, 40},  {SDLK_INSERT, 45}, {SDLK_DELETE, 46},
};

WORD VirtualKey(SDL_Keycode key) {
  for (const KeyName& code : KeyCodes)
    if (code.Sdl == key) return code.Vk;
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<WORD>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<WORD>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<WORD>(112 + (key - SDLK_F1));
  return 0;
}

TShiftState ShiftState(Uint16 mod) {
  TShiftState shift = 0;
  if (mod & KMOD_SHIFT) shift |= ssShift;
  if (mod & KMOD_ALT) shift |= ssAlt;
  if (mod & KMOD_CTRL) shift |= ssCtrl;
  return shift;
}

// SDL falls back to an invisible driver when no display is reachable; a game there would run
// unseen. Only a driver asked for by name counts then.
bool IsInvisibleDriver(const char* driver) {
  return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

// Two services of the desktop that the game does not use, and that cost start-up time when
// SDL_Init reaches for them.
// - Xlib's compose table, the locale's dead-key and compose sequences (some 6,000 lines for a
//   UTF-8 locale), is parsed whenever the input method opens, which takes 25 ms here. The game
//   reads key presses, never text; with an empty table no key press is held back as part of a
//   sequence either.
// - With no session bus named and none at its usual place, libdbus tries to launch one for the
//   display (dbus-launch, a fork and a search of the path); a game should not start daemons. A
//   bus address that does not exist fails at once instead. A bus that is there is used as
//   before (SDL asks it to hold off the screen saver).
bool SessionBusThere() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ignored;
  return runtime != nullptr &&
         std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored);
}

void LeaveOutUnusedDesktopServices() {
  setenv("XCOMPOSEFILE", "/dev/null", 1);
  if (!SessionBusThere())
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pelmar-no-session-bus", 1);
}

class SdlWindowSystem : public TWindowSystem {
 public:
  SdlWindowSystem() {
    LeaveOutUnusedDesktopServices();
    LetLateWakeupsGo();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
      throw Exception(std::string("Cannot open the display: ") + SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && IsInvisibleDriver(driver)) {
      SDL_Quit();
      throw Exception("Cannot open the display: no X11 or Wayland display is reachable");
    }
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
      throw Exception(std::string("Cannot read the screen size: ") + SDL_GetError());
    screenWidth_ = mode.w;
    screenHeight_ = mode.h;
  }

  ~SdlWindowSystem() override {
    if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    CloseAudioDevice();
    SDL_Quit();
  }

  int ScreenWidth() override { return screenWidth_; }
  int ScreenHeight() override { return screenHeight_; }

  void CreateWindow(const std::string& caption, const char* icon) override {
    window_ = SDL_CreateWindow(caption.c_str(), 0, 0, screenWidth_, screenHeight_,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    if (window_ == nullptr)
      throw Exception(std::string("Cannot open the window: ") + SDL_GetError());
    SetIcon(icon);
    OpenAudioDevice();
  }

  void ShowWindow(bool maximized) override {
    if (maximized && !AskFullScreenAtMap(window_))
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
  }

  TPixelView WindowPixels() override {
    SDL_Surface* surface = DrawingSurface();
    if (surface == nullptr) return TPixelView{};
    return TPixelView{static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4, 0, 0,
                      TRect{0, 0, surface->w, surface->h}};
  }

  void Present(const TRect& rect) override {
    SDL_Surface* surface = WindowSurface();
    if (surface == nullptr) return;
    const TRect r = Intersect(rect, TRect{0, 0, surface->w, surface->h});
    if (r.IsEmpty()) return;
    SDL_Rect area{r.Left, r.Top, r.Width(), r.Height()};
    if (shadow_ != nullptr) SDL_BlitSurface(shadow_, &area, surface, &area);
    SDL_UpdateWindowSurfaceRects(window_, &area, 1);
  }

  bool WaitEvent(std::int64_t timeoutMs, WsEvent& event) override {
    SDL_Event e;
    const int timeout =
        timeoutMs < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(timeoutMs, 1 << 30));
    const bool got = timeout < 0 ? SDL_WaitEvent(&e) != 0 : SDL_WaitEventTimeout(&e, timeout) != 0;
    event = got ? Translate(e) : WsEvent{};
    return got;
  }

  std::int64_t NowMs() override { return static_cast<std::int64_t>(SDL_GetTicks64()); }

  void ShowMessage(const std::string& title, const std::string& text) override {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), window_);
  }

 private:
  void SetIcon(const char* name) {
    const Resource* icon = FindResource(name);
    if (icon == nullptr) return;
    SDL_Surface* surface =
        IMG_Load_RW(SDL_RWFromConstMem(icon->Data, static_cast<int>(icon->Size)), 1);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
  }

  WsEvent Translate(const SDL_Event& e) {
    switch (e.type) {
      case SDL_KEYDOWN:
        return WsEvent{WsEvent::KeyDown, VirtualKey(e.key.keysym.sym),
                       ShiftState(e.key.keysym.mod)};
      case SDL_QUIT:
        return WsEvent{WsEvent::Quit};
      case SDL_WINDOWEVENT:
        return WindowEvent(e.window.event);
      default:
        return WsEvent{};
    }
  }

  WsEvent WindowEvent(Uint8 kind) {
    switch (kind) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The window surface is made anew at its next use.
        surface_ = nullptr;
        return WsEvent{WsEvent::Expose};
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SHOWN:
        return WsEvent{WsEvent::Expose};
      default:
        return WsEvent{};
    }
  }

  SDL_Surface* WindowSurface() {
    if (surface_ == nullptr && window_ != nullptr) surface_ = SDL_GetWindowSurface(window_);
    return surface_;
  }

  // Where the controls draw: the window surface itself when it is XRGB8888, else a shadow of
  // that format copied over at each present.
  SDL_Surface* DrawingSurface() {
    SDL_Surface* surface = WindowSurface();
    if (surface == nullptr || surface->format->format == SDL_PIXELFORMAT_XRGB8888) return surface;
    if (shadow_ == nullptr || shadow_->w != surface->w || shadow_->h != surface->h) {
      if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
      shadow_ =
          SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
    }
    return shadow_;
  }

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Surface* shadow_ = nullptr;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
};

}  // namespace

std::unique_ptr<TWindowSystem> OpenSdlWindowSystem() {
  return std::make_unique<SdlWindowSystem>();
}
