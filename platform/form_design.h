// SPDX-License-Identifier: MIT
// A window's stored design: the form's settings and its components, as plain data, and the
// loader that makes them. Handlers are named in the design and found in the form's table of
// published methods.
//
// The design is kept whole, as it was stored. Settings marked "stored only" change nothing in
// this program, and nothing reads them: a hidden panel's colour and tab order, the font of a
// window that draws no text, the place of a window that is always maximised.
#pragma once

#include <span>
#include <string_view>

#include "platform/controls.h"

enum class ControlClass { Image, PaintBox, Panel, Timer };

struct ControlDesign {
  const char* Name;
  ControlClass Class;
  const char* Parent;  // the form or a panel; for a timer, nullptr (the form owns it)
  int Left;
  int Top;
  int Width;
  int Height;
  TAlign Align = alNone;
  bool Visible = true;
  TColor Color = clSilver;        // panels; stored only
  int TabOrder = 0;               // panels; stored only
  const char* Picture = nullptr;  // picture controls: the built-in picture's name
  int Interval = 1000;            // timers
  bool Enabled = true;            // timers
  const char* OnTimer = nullptr;  // timers
};

struct FontDesign {
  const char* Charset;
  const char* Color;
  int Height;
  const char* Name;
};

struct FormDesign {
  const char* Name;
  const char* ClassName;  // stored only
  int Left;
  int Top;
  int ClientWidth;
  int ClientHeight;
  TBorderStyle BorderStyle;
  const char* Caption;
  TColor Color;
  FontDesign Font;      // stored only
  bool OldCreateOrder;  // stored only: OnCreate always runs once the form is whole
  TPosition Position;   // stored only
  const char* OnCreate;
  const char* OnDestroy;
  const char* OnKeyDown;
  const char* OnResize = nullptr;  // the shown window changed size
  int PixelsPerInch;  // stored only
  int TextHeight;     // stored only
  const char* Icon;   // the built-in icon's name
  std::span<const ControlDesign> Controls;
};

// A handler the design can name.
struct PublishedMethod {
  const char* Name;
  TNotifyEvent Notify;
  TKeyEvent Key;
};

// Makes the form's components from the design, in stored order, with their pictures; binds the
// named handlers; opens the window. Throws Exception on a design that names what is not there.
void LoadDesign(TForm& form, const FormDesign& design, std::span<const PublishedMethod> methods);
