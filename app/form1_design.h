// SPDX-License-Identifier: MIT
// The stored design of the game window.
#pragma once

#include "platform/form_design.h"

extern const FormDesign Form1Design;
