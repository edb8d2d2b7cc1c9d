// SPDX-License-Identifier: MIT
// Files built into the program: the pictures and the icon, by name ("Im_Kir", "MAINICON").
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

struct Resource {
  const char* Name;
  const unsigned char* Data;
  std::size_t Size;
};

std::span<const Resource> AllResources();

// The resource of that name; nullptr when there is none.
const Resource* FindResource(std::string_view name);
