// SPDX-License-Identifier: MIT
// The components of a window: controls with a place and a size, picture controls, a paint box
// onto the screen, a panel, timers, and the form itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/timer.h"

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;

// A component owns the components made with it as their owner and destroys them with itself.
class TComponent : public TObject {
 public:
  // The owner makes and keeps its components: see Make.
  explicit TComponent(TComponent* /*owner*/) {}
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  std::string Name;
  TComponent* FindComponent(std::string_view name) const;
  const std::vector<std::unique_ptr<TComponent>>& Components() const { return components_; }
  // Destroys the owned components, the last made first, each told first while it is whole.
  void DestroyComponents();
  // Called by the owner right before the component is destroyed.
  virtual void BeforeDestruction() {}

  // Makes a component owned by this one; an empty name keeps the one its constructor gave.
  template <class T>
  T* Make(std::string_view name = {}) {
    auto component = std::make_unique<T>(this);
    if (!name.empty()) component->Name = std::string(name);
    T* made = component.get();
    components_.push_back(std::move(component));
    return made;
  }

 private:
  std::vector<std::unique_ptr<TComponent>> components_;
};

class TForm;

enum TAlign { alNone, alClient };

class TControl : public TComponent {
 public:
  using TComponent::TComponent;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int left) { SetBounds(left, top_, width_, height_); }
  void SetTop(int top) { SetBounds(left_, top, width_, height_); }
  void SetWidth(int width) { SetBounds(left_, top_, width, height_); }
  void SetHeight(int height) { SetBounds(left_, top_, width_, height); }
  virtual void SetBounds(int left, int top, int width, int height);

  TControl* Parent = nullptr;
  bool Visible = true;
  TAlign Align = alNone;

  // True when this control and every parent up to the form are visible.
  bool Showing() const;
  // The form this control sits on.
  TForm* ParentForm();
  // The control's top-left corner in the form's client area.
  void ClientOrigin(int& x, int& y) const;

 private:
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
};

// Shows a picture; its canvas draws on the picture.
class TImage : public TControl, public TCanvasTarget {
 public:
  explicit TImage(TComponent* owner) : TControl(owner), canvas_(*this) {}

  // The picture, or nullptr while the control has none.
  TBitmap* Picture() const { return picture_.get(); }
  void SetPicture(std::unique_ptr<TBitmap> picture);
  // A canvas on the picture; a control without one first gets an empty picture of its size.
  TCanvas* Canvas();

  TPixelView PixelView() override;
  void Changed(const TRect&) override;
  // The draws through this control's canvas and the pictures it was given, and the picture's own.
  std::uint64_t Changes() const override;

 private:
  std::unique_ptr<TBitmap> picture_;
  TCanvas canvas_;
  std::uint64_t changes_ = 0;
};

// An area of the window that draws nothing by itself; its canvas draws on the screen at once.
class TPaintBox : public TControl, public TCanvasTarget {
 public:
  explicit TPaintBox(TComponent* owner) : TControl(owner), canvas_(*this) {}
  TCanvas* Canvas() { return &canvas_; }

  TPixelView PixelView() override;
  void Changed(const TRect& rect) override;
  void ChangedRects(std::span<const TRect> rects) override;
  // The draws through this box's canvas; the window's own repaints are TForm::Paints.
  std::uint64_t Changes() const override { return changes_; }

 private:
  TCanvas canvas_;
  std::uint64_t changes_ = 0;
};

// A container of controls; a hidden one hides them all.
class TPanel : public TControl {
 public:
  using TControl::TControl;
};

// A timer whose ticks arrive through the application's event loop.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  void SetInterval(int interval);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  TNotifyEvent OnTimer;

  TimerSchedule& Schedule() { return schedule_; }

 private:
  int interval_ = 1000;
  bool enabled_ = true;
  TimerSchedule schedule_;
};

enum TBorderStyle { bsNone, bsSizeable };
enum TWindowState { wsNormal, wsMaximized };
enum TPosition { poDesigned, poScreenCenter };

class TForm : public TControl {
 public:
  explicit TForm(TComponent* owner) : TControl(owner) {}
  // Runs OnDestroy while the form, its class's own part included, is still whole.
  void BeforeDestruction() override;

  std::string Caption;
  TColor Color = clSilver;
  TBorderStyle BorderStyle = bsSizeable;  // the window has a frame unless bsNone
  TWindowState WindowState = wsNormal;
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TKeyEvent OnKeyDown;
  TNotifyEvent OnResize;

  // Runs OnCreate, as the application does once the form and its components are made.
  void DoCreate();
  // Runs OnResize, as the application does when the shown window has changed size.
  void Resize();
  // Closing the main form ends the application's event loop.
  void Close();
  void Invalidate() { invalid_ = true; }
  bool Invalid() const { return invalid_; }
  // Paints the window: its colour, then the pictures of its visible picture controls.
  void Paint();
  // How many times any window of the program has been painted. What was drawn straight onto
  // the screen before a paint is gone after it.
  static std::uint64_t Paints() { return paints_; }
  // Sets the client size and lines up the controls aligned to it.
  void SetClientSize(int width, int height);

 private:
  static inline std::uint64_t paints_ = 0;
  bool invalid_ = true;
};
