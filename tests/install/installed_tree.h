// SPDX-License-Identifier: MIT
// The game installed by `cmake --install` from this build into a fresh staging folder, the way
// a package build stages it (DESTDIR) under an unusual prefix, and a way to run the tools that
// judge the installed files (Capture).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/unit/support/processes.h"
#include "tests/unit/support/scratch_folder.h"

class InstalledTree {
 public:
  // Installs with `prefix` under a new temporary DESTDIR; throws when the install fails.
  explicit InstalledTree(const std::string& prefix = "/opt/pelmar-test");
  InstalledTree(const InstalledTree&) = delete;
  InstalledTree& operator=(const InstalledTree&) = delete;

  // The staged path of a file given relative to the prefix ("bin/pelmar").
  std::filesystem::path operator/(const std::string& relative) const;
  // The staging folder (DESTDIR).
  const std::filesystem::path& Stage() const { return stage_.Path(); }

 private:
  ScratchFolder stage_{"pelmar-install", ScratchFolder::Stay};
  std::filesystem::path root_;
};
