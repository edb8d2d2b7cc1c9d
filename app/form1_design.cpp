// SPDX-License-Identifier: MIT
#include "app/form1_design.h"

namespace {

// In stored order. Only Im_Fon and GameBox are ever seen; GameBox lies above Im_Fon. The hidden
// panel holds the picture sources; their places inside it, and the timers', only arrange the
// design.
// One control to a pair of lines, as the design's table reads.
// clang-format off
constexpr ControlDesign Controls[] = {
    {.Name = "Im_Fon", .Class = ControlClass::Image, .Parent = "Form1", .Left = 0, .Top = 0,
     .Width = 882, .Height = 197, .Align = alClient},
    {.Name = "GameBox", .Class = ControlClass::PaintBox, .Parent = "Form1", .Left = 32, .Top = 8,
     .Width = 81, .Height = 137},
    {.Name = "Panel1", .Class = ControlClass::Panel, .Parent = "Form1", .Left = 40, .Top = 8,
     .Width = 833, .Height = 169, .Visible = false, .Color = clGray, .TabOrder = 0},
    {.Name = "Im_Kir", .Class = ControlClass::Image, .Parent = "Panel1", .Left = 8, .Top = 8,
     .Width = 14, .Height = 14, .Picture = "Im_Kir"},
    {.Name = "Im_z", .Class = ControlClass::Image, .Parent = "Panel1", .Left = 28, .Top = 8,
     .Width = 56, .Height = 14, .Picture = "Im_z"},
    {.Name = "Im_V", .Class = ControlClass::Image, .Parent = "Panel1", .Left = 8, .Top = 32,
     .Width = 16, .Height = 64, .Picture = "Im_V"},
    {.Name = "Im_G", .Class = ControlClass::Image, .Parent = "Panel1", .Left = 28, .Top = 32,
     .Width = 64, .Height = 16, .Picture = "Im_G"},
    {.Name = "ImBit", .Class = ControlClass::Image, .Parent = "Panel1", .Left = 88, .Top = 8,
     .Width = 120, .Height = 20, .Picture = "ImBit"},
    {.Name = "Im_R", .Class = ControlClass::Image, .Parent = "Panel1", .Left = 216, .Top = 8,
     .Width = 594, .Height = 31, .Picture = "Im_R"},
    {.Name = "Im_W", .Class = ControlClass::Image, .Parent = "Panel1", .Left = 32, .Top = 56,
     .Width = 181, .Height = 21, .Picture = "Im_W"},
    {.Name = "Im_U", .Class = ControlClass::Image, .Parent = "Panel1", .Left = 216, .Top = 48,
     .Width = 605, .Height = 23, .Picture = "Im_U"},
    {.Name = "Im_N", .Class = ControlClass::Image, .Parent = "Panel1", .Left = 32, .Top = 88,
     .Width = 313, .Height = 66, .Picture = "Im_N"},
    {.Name = "Tim_Creat", .Class = ControlClass::Timer, .Parent = nullptr, .Left = 8, .Top = 8,
     .Width = 0, .Height = 0, .Interval = 10, .OnTimer = "Tim_CreatTimer"},
    {.Name = "GameTimer", .Class = ControlClass::Timer, .Parent = nullptr, .Left = 8, .Top = 40,
     .Width = 0, .Height = 0, .Interval = 30, .Enabled = false, .OnTimer = "GameTimerTimer"},
};
// clang-format on

}  // namespace

// The handler names here and in Controls are strings matched against the methods table in TForm1's
// constructor, so renaming a handler means changing both. Control names are bound in the same way:
// the constructor looks each one up with Find, which throws an Exception when the name is missing
// or the control is of another class. The stored 882 x 197 is not the playing size: FormCreate
// maximizes the window and gives GameBox the 800 x 600 of a frame, and LayBricks sizes Im_Fon to
// the screen. GameTimer is stored disabled because Tim_CreatTimer starts it after laying the
// bricks.
const FormDesign Form1Design = {
    .Name = "Form1",
    .ClassName = "TForm1",
    .Left = 194,
    .Top = 104,
    .ClientWidth = 882,
    .ClientHeight = 197,
    .BorderStyle = bsNone,
    .Caption = "Pelmar",
    .Color = clSilver,
    .Font = {.Charset = "DEFAULT_CHARSET",
             .Color = "clWindowText",
             .Height = -11,
             .Name = "MS Sans Serif"},
    .OldCreateOrder = false,
    .Position = poScreenCenter,
    .OnCreate = "FormCreate",
    .OnDestroy = "FormDestroy",
    .OnKeyDown = "FormKeyDown",
    .OnResize = "FormResize",
    .PixelsPerInch = 96,
    .TextHeight = 13,
    .Icon = "MAINICON",
    .Controls = Controls,
};
