// SPDX-License-Identifier: MIT
#include "platform/controls.h"

#include <array>

#include "platform/application.h"

// Keeps a tree of owned components and turns drawing on controls into pixels of the window, by two
// paths. A change to a picture control is kept in its bitmap and only marks the form invalid, so
// that TForm::Paint later composes all showing pictures and presents them once. A change to a
// paint box is clipped, moved to window coordinates and presented at once. Ownership decides
// lifetime and stacking order, while the separate Parent chain decides visibility and position.
TComponent::~TComponent() {
  DestroyComponents();
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    components_.back()->BeforeDestruction();
    components_.pop_back();
  }
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  for (const auto& component : components_)
    if (component->Name == name) return component.get();
  return nullptr;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

bool TControl::Showing() const {
  for (const TControl* c = this; c != nullptr; c = c->Parent)
    if (!c->Visible) return false;
  return true;
}

TForm* TControl::ParentForm() {
  TControl* c = this;
  while (c->Parent != nullptr) c = c->Parent;
  // Null when the topmost control is no form, as for a control not yet given a Parent; callers
  // must test for it.
  return dynamic_cast<TForm*>(c);
}

void TControl::ClientOrigin(int& x, int& y) const {
  x = 0;
  y = 0;
  // The form's own place is on the screen, not in its client area.
  for (const TControl* c = this; c->Parent != nullptr; c = c->Parent) {
    // A box at (10, 20) in a panel at (100, 50) on the form gives (110, 70).
    x += c->Left();
    y += c->Top();
  }
}

TCanvas* TImage::Canvas() {
  // The bitmap takes the control's size at this first call; a later SetBounds does not resize it.
  if (picture_ == nullptr) picture_ = std::make_unique<TBitmap>(Width(), Height());
  return &canvas_;
}

TPixelView TImage::PixelView() {
  return picture_ != nullptr ? picture_->PixelView() : TPixelView{};
}

void TImage::Changed(const TRect&) {
  ++changes_;
  if (!Showing()) return;
  if (TForm* form = ParentForm()) form->Invalidate();
}

// The added 1 makes the swap itself count: with changes_ at 3 and an old picture at 5, the sum
// goes from 8 to 9 plus the new picture's own count.
void TImage::SetPicture(std::unique_ptr<TBitmap> picture) {
  // The old picture's count is kept, so that the sum below never goes back.
  changes_ += 1 + (picture_ != nullptr ? picture_->Changes() : 0);
  picture_ = std::move(picture);
}

std::uint64_t TImage::Changes() const {
  return changes_ + (picture_ != nullptr ? picture_->Changes() : 0);
}

TPixelView TPaintBox::PixelView() {
  TPixelView view = Application->WindowSystem().WindowPixels();
  int x = 0;
  int y = 0;
  ClientOrigin(x, y);
  // Canvas coordinates start at the box's corner; cut off at the box and at the window.
  const TRect window = view.Clip;
  view.OriginX += x;
  view.OriginY += y;
  // The window's clip is moved into box coordinates first. With a window 800 by 600, a box 300 by
  // 200 at (700, 50) keeps only columns 0 to 100.
  view.Clip = Intersect(TRect{0, 0, Width(), Height()}, TRect{window.Left - x, window.Top - y,
                                                              window.Right - x, window.Bottom - y});
  return view;
}

void TPaintBox::Changed(const TRect& rect) {
  ChangedRects(std::span<const TRect>(&rect, 1));
}

void TPaintBox::ChangedRects(std::span<const TRect> rects) {
  ++changes_;
  int x = 0;
  int y = 0;
  ClientOrigin(x, y);
  const TRect box{0, 0, Width(), Height()};
  std::array<TRect, MaxRects> onWindow;
  std::size_t count = 0;
  TRect bounds;
  for (const TRect& rect : rects) {
    const TRect r = Intersect(rect, box);
    if (r.IsEmpty()) continue;
    const TRect moved{r.Left + x, r.Top + y, r.Right + x, r.Bottom + y};
    bounds = Union(bounds, moved);
    if (count < onWindow.size()) onWindow[count] = moved;
    // Counts on past the array's end, where nothing is stored, so that the test below can tell
    // that rectangles were left out.
    ++count;
  }
  // Past the most one present takes one by one, the rectangle holding them all.
  if (count > onWindow.size()) {
    onWindow[0] = bounds;
    count = 1;
  }
  Application->WindowSystem().Present(std::span<const TRect>(onWindow.data(), count));
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  Application->AddTimer(this);
}

TTimer::~TTimer() {
  // The application's list holds plain pointers, so the timer must leave it before its memory
  // goes.
  Application->RemoveTimer(this);
}

void TTimer::SetInterval(int interval) {
  interval_ = interval;
  // Starts the schedule afresh, so a running timer counts the new interval from now.
  if (enabled_) SetEnabled(true);
}

void TTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (enabled_ && Application->HasWindowSystem())
    schedule_.Start(Application->WindowSystem().NowMs(), interval_);
}

void TForm::BeforeDestruction() {
  if (OnDestroy) GuardedCall([this] { OnDestroy(this); });
}

void TForm::DoCreate() {
  if (OnCreate) GuardedCall([this] { OnCreate(this); });
}

void TForm::Resize() {
  if (OnResize) GuardedCall([this] { OnResize(this); });
}

void TForm::Close() {
  // Only sets a flag that ends the loop; the form lives on until its owner destroys it. On any
  // other form this does nothing.
  if (Application->MainForm() == this) Application->Terminate();
}

void TForm::SetClientSize(int width, int height) {
  for (const auto& component : Components()) {
    auto* control = dynamic_cast<TControl*>(component.get());
    if (control != nullptr && control->Parent == this && control->Align == alClient)
      control->SetBounds(0, 0, width, height);
  }
}

void TForm::Paint() {
  // Cleared before drawing, so an Invalidate that comes during the paint still leads to another
  // one.
  invalid_ = false;
  ++paints_;
  TWindowSystem& ws = Application->WindowSystem();
  TPixelView view = ws.WindowPixels();
  // The form's colour first, then its visible pictures in their stacking order.
  struct WindowTarget : TCanvasTarget {
    TPixelView view;
    std::uint64_t changes = 0;
    TPixelView PixelView() override { return view; }
    // Only counts: nothing reaches the screen until the single Present at the end.
    void Changed(const TRect&) override { ++changes; }
    std::uint64_t Changes() const override { return changes; }
  } window;
  window.view = view;
  TCanvas canvas(window);
  canvas.Brush.Color = Color;
  canvas.FillRect(view.Clip);
  for (const auto& component : Components()) {
    auto* image = dynamic_cast<TImage*>(component.get());
    if (image == nullptr || image->Picture() == nullptr || !image->Showing()) continue;
    int x = 0;
    int y = 0;
    image->ClientOrigin(x, y);
    canvas.Draw(x, y, *image->Picture());
  }
  ws.Present(std::span<const TRect>(&view.Clip, 1));
}
