// SPDX-License-Identifier: MIT
#include "platform/resources.h"

// Compares whole names in table order, so the first of any duplicates wins.
const Resource* FindResource(std::string_view name) {
  for (const Resource& resource : AllResources())
    if (name == resource.Name) return &resource;
  return nullptr;
}
