// SPDX-License-Identifier: MIT
// A fresh folder for a test to play in, removed with all it holds when the test is done. The
// game reads and writes its files (ur.dat, Muzik/) in its working folder, so a test running it
// in process enters the folder; one that starts the binary there stays where it is.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

class ScratchFolder {
 public:
  enum Mode { Enter, Stay };

  explicit ScratchFolder(const std::string& prefix, Mode mode = Enter)
      : home_(std::filesystem::current_path()), entered_(mode == Enter) {
    // mkdtemp: a name of its own even with the same test running in another build at once.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("cannot make a scratch folder " + pattern);
    path_ = pattern;
    if (entered_) std::filesystem::current_path(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;  // a test may have left it unreadable on purpose
    if (entered_) std::filesystem::current_path(home_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path home_;
  std::filesystem::path path_;
  bool entered_;
};
