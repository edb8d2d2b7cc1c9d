// SPDX-License-Identifier: MIT
#include "platform/form_design.h"

#include <string>

#include "platform/application.h"
#include "platform/exception.h"
#include "platform/picture.h"

namespace {

// Builds a form from a constant design: it copies the form's properties, binds handler names to
// methods, makes the controls in the order listed, and creates the window last. A handler or
// parent name that cannot be resolved throws, which leaves the form partly built and no window
// created by this call. OnCreate is only bound here, not run.
const PublishedMethod& FindMethod(std::span<const PublishedMethod> methods, std::string_view name) {
  for (const PublishedMethod& method : methods)
    if (name == method.Name) return method;
  throw Exception("The design names a handler that does not exist: " + std::string(name));
}

TNotifyEvent NotifyHandler(std::span<const PublishedMethod> methods, const char* name) {
  return name != nullptr ? FindMethod(methods, name).Notify : TNotifyEvent{};
}

TControl* ParentOf(TForm& form, const ControlDesign& design) {
  if (design.Parent == nullptr || form.Name == design.Parent) return &form;
  // Finds only components already made, so a parent must stand before its children in the design.
  // A timer's name fails too, as a timer is no TControl.
  auto* parent = dynamic_cast<TControl*>(form.FindComponent(design.Parent));
  if (parent == nullptr)
    throw Exception("The design names no parent " + std::string(design.Parent));
  return parent;
}

void Place(TControl& control, TForm& form, const ControlDesign& design) {
  control.Parent = ParentOf(form, design);
  control.SetBounds(design.Left, design.Top, design.Width, design.Height);
  control.Align = design.Align;
  control.Visible = design.Visible;
}

void MakeComponent(TForm& form, const ControlDesign& design,
                   std::span<const PublishedMethod> methods) {
  switch (design.Class) {
    case ControlClass::Image: {
      auto* image = form.Make<TImage>(design.Name);
      Place(*image, form, design);
      // The form owns the image already, so if loading throws, the image is still destroyed with
      // the form.
      if (design.Picture != nullptr) image->SetPicture(LoadPicture(design.Picture));
      break;
    }
    case ControlClass::PaintBox:
      Place(*form.Make<TPaintBox>(design.Name), form, design);
      break;
    case ControlClass::Panel:
      Place(*form.Make<TPanel>(design.Name), form, design);
      break;
    case ControlClass::Timer: {
      auto* timer = form.Make<TTimer>(design.Name);
      timer->OnTimer = NotifyHandler(methods, design.OnTimer);
      timer->SetInterval(design.Interval);
      // A new timer is enabled, so SetInterval has already started its schedule; this call
      // restarts it or turns it off.
      timer->SetEnabled(design.Enabled);
      break;
    }
  }
}

}  // namespace

void LoadDesign(TForm& form, const FormDesign& design, std::span<const PublishedMethod> methods) {
  form.Name = design.Name;
  form.SetBounds(design.Left, design.Top, design.ClientWidth, design.ClientHeight);
  form.SetClientSize(design.ClientWidth, design.ClientHeight);
  form.BorderStyle = design.BorderStyle;
  form.Caption = design.Caption;
  form.Color = design.Color;
  form.OnCreate = NotifyHandler(methods, design.OnCreate);
  form.OnDestroy = NotifyHandler(methods, design.OnDestroy);
  if (design.OnKeyDown != nullptr) form.OnKeyDown = FindMethod(methods, design.OnKeyDown).Key;
  form.OnResize = NotifyHandler(methods, design.OnResize);
  for (const ControlDesign& control : design.Controls) MakeComponent(form, control, methods);
  // Repeated because the first call ran before the loop made these controls: now those aligned
  // alClient directly on the form take the full client size, whatever bounds the design gave them.
  form.SetClientSize(design.ClientWidth, design.ClientHeight);
  // Needs the window system to be open already, which TApplication::Initialize does.
  Application->WindowSystem().CreateWindow(form.Caption, design.Icon, form.BorderStyle == bsNone);
}
