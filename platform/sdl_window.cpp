// SPDX-License-Identifier: MIT
// The SDL2 back end of the window system: one borderless window covering the screen, presented
// through the window surface.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/exception.h"
#include "platform/resources.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_controller.h"
#include "platform/sdl_keys.h"
#include "platform/sdl_scale.h"
#include "platform/sdl_wayland.h"
#include "platform/sdl_x11.h"
#include "platform/sdl_x11_settings.h"
#include "platform/window_system.h"

namespace {

// SDL falls back to an invisible driver when no display is reachable; a game there would run
// unseen. Only a driver asked for by name counts then.
bool IsInvisibleDriver(const char* driver) {
  return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

// Whether SDL will take the X11 driver: asked for by name, or left to SDL with an X display
// named (SDL 2.26 tries X11 before Wayland).
bool X11Ahead() {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked != nullptr) return std::strcmp(asked, "x11") == 0;
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

// Two services of the desktop the game does not use cost start-up time when SDL_Init reaches
// for them: Xlib's compose table, parsed when the input method opens (the game reads keys, never
// text; X11 only, as Wayland's keyboard library warns of an empty one), and a session bus that
// libdbus would launch, a daemon left behind the game.
bool SessionBusThere() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ignored;
  return runtime != nullptr &&
         std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored);
}

void LeaveOutUnusedDesktopServices() {
  if (X11Ahead()) setenv("XCOMPOSEFILE", "/dev/null", 1);
  if (!SessionBusThere())
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pelmar-no-session-bus", 1);
}

// libwayland looks for the compositor's socket in XDG_RUNTIME_DIR and, where that is unset, says
// so on stderr: SDL tries Wayland after X11, so on a machine with no display at all that line
// would come before the game's own. Where Wayland has no way in, SDL is told to pass it by.
bool WaylandReachable() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return std::getenv("WAYLAND_SOCKET") != nullptr || (display != nullptr && display[0] == '/') ||
         (runtime != nullptr && *runtime != '\0');
}

void PassWaylandByWhereUnreachable() {
  if (std::getenv("SDL_VIDEODRIVER") != nullptr || WaylandReachable()) return;
  std::string others;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string driver = SDL_GetVideoDriver(i);
    if (driver == "wayland") continue;
    others += (others.empty() ? "" : ",") + driver;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, others.c_str());
}

// What SDL tells the desktop about the game: its name, and that the screen saver and the
// monitor's sleep may come as for any other window. A borderless window needs no decorations:
// on Wayland SDL then talks to the compositor itself instead of loading libdecor, which only
// complains on stderr where its plugins are not installed.
void IntroduceToDesktop() {
  SDL_SetHint(SDL_HINT_APP_NAME, "Pelmar");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
}

// On X11 the window surface is best backed by the X server's shared-memory image: SDL's
// default, an OpenGL texture, runs in software on a machine without a GPU at some 20 times the
// CPU. Elsewhere the hint stays unset: on Wayland SDL 2.26 has no surface of its own and builds
// one from a renderer texture, which the hint would forbid, and nothing would ever be shown.
// SDL reads the hint when the window surface is first made, so it is set after SDL_Init, once
// the driver is known.
void ChooseSurfaceBacking() {
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

void (*saveOnDisplayLoss)() = nullptr;

// Of two waits in ms, negative for ever, the one that ends first.
std::int64_t EarlierOf(std::int64_t a, std::int64_t b) {
  if (a < 0) return b;
  return b < 0 ? a : std::min(a, b);
}

const char* NonEmpty(const char* error) {
  return *error != '\0' ? error : "the video driver gives no window surface";
}

class SdlWindowSystem : public TWindowSystem {
 public:
  SdlWindowSystem() {
    LeaveOutUnusedDesktopServices();
    PassWaylandByWhereUnreachable();
    LetLateWakeupsGo();
    IntroduceToDesktop();
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
      throw Exception(std::string("Cannot open the display: ") + SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && IsInvisibleDriver(driver)) {
      SDL_Quit();
      throw Exception("Cannot open the display: no X11 or Wayland display is reachable");
    }
    ChooseSurfaceBacking();
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
      throw Exception(std::string("Cannot read the screen size: ") + SDL_GetError());
    screenWidth_ = mode.w;
    screenHeight_ = mode.h;
    controllers_ = std::make_unique<Controllers>([this] { return DesktopRepeat(); });
  }

  ~SdlWindowSystem() override {
    controllers_.reset();
    if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (CloseAudioDevice()) {
      SDL_Quit();
      return;
    }
    // The sound waits on a hung sound server and would hold the process for as long: the
    // progress is saved and the window gone, so the game ends without it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    std::fflush(nullptr);
    _exit(0);
  }

  // The game's screen: the real one divided by the scale factor.
  int ScreenWidth() override { return screenWidth_ / scale_.Factor(); }
  int ScreenHeight() override { return screenHeight_ / scale_.Factor(); }

  void CreateWindow(const std::string& caption, const char* icon, bool borderless) override {
    window_ = SDL_CreateWindow(caption.c_str(), 0, 0, screenWidth_, screenHeight_,
                               SDL_WINDOW_HIDDEN | (borderless ? SDL_WINDOW_BORDERLESS : 0));
    if (window_ == nullptr)
      throw Exception(std::string("Cannot open the window: ") + SDL_GetError());
    SetIcon(icon);
    FollowScreenSize(window_);
    FollowScaleFactor(window_);
    scale_.Choose(DesktopScaleFactor(window_), screenWidth_, screenHeight_);
    // Nothing in the game uses the mouse; its pointer would sit over the board.
    SDL_ShowCursor(SDL_DISABLE);
    // A window with no surface would run on unseen: without one there is nothing to play.
    if (SDL_GetWindowSurface(window_) == nullptr)
      throw Exception(std::string("Cannot draw in the window: ") + NonEmpty(SDL_GetError()));
    OpenAudioDevice();
  }

  void ShowWindow(bool maximized) override {
    if (maximized && !AskFullScreenAtMap(window_))
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
  }

  TPixelView WindowPixels() override {
    SDL_Surface* surface =
        scale_.Factor() > 1 ? scale_.Pixels(screenWidth_, screenHeight_) : DrawingSurface();
    if (surface == nullptr) return TPixelView{};
    return TPixelView{static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4, 0, 0,
                      TRect{0, 0, surface->w, surface->h}};
  }

  // At a scale factor above 1 the rectangles are the game's, and each is enlarged onto the
  // screen first.
  void Present(std::span<const TRect> rects) override {
    SDL_Surface* surface = WindowSurface();
    if (surface == nullptr) return;
    SDL_Surface* onScreen = DrawingSurface();
    const bool scaled = scale_.Factor() > 1;
    SDL_Surface* drawn = scaled ? scale_.Pixels(screenWidth_, screenHeight_) : onScreen;
    if (drawn == nullptr || onScreen == nullptr) return;
    const TRect whole{0, 0, drawn->w, drawn->h};
    TRect bounds;
    for (const TRect& rect : rects) bounds = Union(bounds, Intersect(rect, whole));
    if (bounds.IsEmpty()) return;
    if (rects.size() > MaxPresentRects) rects = std::span<const TRect>(&bounds, 1);
    SDL_Rect areas[MaxPresentRects];
    int count = 0;
    for (const TRect& rect : rects) {
      const TRect r = scaled ? scale_.Enlarge(rect, onScreen) : Intersect(rect, whole);
      if (r.IsEmpty()) continue;
      SDL_Rect& area = areas[count++];
      area = SDL_Rect{r.Left, r.Top, r.Width(), r.Height()};
      if (shadow_ != nullptr) SDL_BlitSurface(shadow_, &area, surface, &area);
    }
    SDL_UpdateWindowSurfaceRects(window_, areas, count);
  }

  // SDL's queue, read without pumping the display.
  bool TakeEvent(WsEvent& event) override {
    SDL_Event e;
    if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      event = Translate(e);
      return true;
    }
    return HeldButtonDue(event);
  }

  bool WaitEvent(std::int64_t timeoutMs, WsEvent& event) override {
    TendAudioDevice();
    if (TakeEvent(event)) return true;
    // A button held on a controller repeats on time, whatever else the loop waits for, and the
    // controllers are read at the end of every wait.
    timeoutMs = EarlierOf(timeoutMs, controllers_->MsUntilDue(NowMs()));
    timeoutMs = EarlierOf(timeoutMs, controllers_->MsBetweenReads());
    SDL_Event e;
    const int timeout =
        timeoutMs < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(timeoutMs, 1 << 30));
    const bool got = timeout < 0 ? SDL_WaitEvent(&e) != 0 : SDL_WaitEventTimeout(&e, timeout) != 0;
    controllers_->Read();
    if (!got) return TakeEvent(event);
    event = Translate(e);
    return true;
  }

  std::int64_t NowMs() override { return static_cast<std::int64_t>(SDL_GetTicks64()); }

  void ShowMessage(const std::string& title, const std::string& text) override {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), window_);
  }

  // On X11 SDL asks the window manager with _NET_ACTIVE_WINDOW, which also lifts a minimised
  // window; on Wayland it asks for activation where the compositor offers it.
  void BringForward() override {
    if (window_ == nullptr) return;
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0) SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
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

  bool HeldButtonDue(WsEvent& event) {
    const WORD key = controllers_->TakeDue(NowMs());
    event = key != 0 ? WsEvent{WsEvent::KeyDown, key} : WsEvent{};
    return key != 0;
  }

  KeyRepeat DesktopRepeat() {
    KeyRepeat repeat;
    int delay = 0;
    int interval = 0;
    if (DesktopKeyRepeat(window_, delay, interval)) repeat = KeyRepeat{delay, interval};
    return repeat;
  }

  WsEvent Translate(const SDL_Event& e) {
    switch (e.type) {
      case SDL_KEYDOWN:
        return WsEvent{WsEvent::KeyDown, VirtualKey(e.key.keysym.sym, e.key.keysym.mod)};
      case SDL_QUIT:
        // Wayland's end comes as a plain quit; it is kept and told as X11's is.
        if (saveOnDisplayLoss != nullptr && WaylandConnectionBroken(window_)) {
          saveOnDisplayLoss();
          std::fflush(nullptr);
          _exit(0);
        }
        return WsEvent{WsEvent::Quit};
      case SDL_WINDOWEVENT:
        return WindowEvent(e.window.event);
      case SDL_SYSWMEVENT: {
        int width = 0;
        int height = 0;
        if (RootWindowResized(e, width, height)) return NewScreenSize(width, height);
        if (ScaleSettingsChanged(e)) return NewScaleFactor(DesktopScaleFactor(window_));
        return WsEvent{};
      }
      case SDL_DISPLAYEVENT:
        return ScreenSizeFromDesktop(WsEvent{});
      default:
        return ControllerKey(e);
    }
  }

  WsEvent ControllerKey(const SDL_Event& e) {
    const WORD key = controllers_->Translate(e, NowMs());
    return key != 0 ? WsEvent{WsEvent::KeyDown, key} : WsEvent{};
  }

  // The game's screen changes size with the factor, as with a new screen.
  WsEvent NewScaleFactor(int asked) {
    if (!scale_.Choose(asked, screenWidth_, screenHeight_)) return WsEvent{};
    return WsEvent{WsEvent::ScreenSize};
  }

  WsEvent WindowEvent(Uint8 kind) {
    switch (kind) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The window surface is made anew at its next use.
        surface_ = nullptr;
        return ScreenSizeFromDesktop(WsEvent{WsEvent::Expose});
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SHOWN:
        return WsEvent{WsEvent::Expose};
      default:
        return WsEvent{};
    }
  }

  // On X11 the root window tells of a new screen size and SDL's desktop mode stays as it was
  // at start-up; elsewhere (Wayland) the desktop mode is kept up to date and the compositor
  // resizes the full-screen window, which is where a new size comes to light.
  WsEvent ScreenSizeFromDesktop(WsEvent otherwise) {
    SDL_DisplayMode mode;
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0 ||
        SDL_GetDesktopDisplayMode(0, &mode) != 0)
      return otherwise;
    const WsEvent changed = NewScreenSize(mode.w, mode.h);
    return changed.Kind == WsEvent::None ? otherwise : changed;
  }

  WsEvent NewScreenSize(int width, int height) {
    if (width == screenWidth_ && height == screenHeight_) return WsEvent{};
    screenWidth_ = width;
    screenHeight_ = height;
    // A window manager resizes a full-screen window itself; without one nothing else does.
    SDL_SetWindowSize(window_, width, height);
    // A factor that fitted may not fit any more, or one that did not may now.
    scale_.Choose(scale_.Asked(), width, height);
    return WsEvent{WsEvent::ScreenSize};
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
  // The screen's size in its own pixels; the game's is that divided by the factor.
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  ScaledScreen scale_;
  std::unique_ptr<Controllers> controllers_;
};

}  // namespace

void OnDisplayLost(void (*save)()) {
  saveOnDisplayLoss = save;
  SaveAndEndOnLostDisplay(save);
}

std::unique_ptr<TWindowSystem> OpenWindowSystem() {
  return std::make_unique<SdlWindowSystem>();
}
