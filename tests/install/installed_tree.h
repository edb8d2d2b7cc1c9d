// The game installed by `cmake --install` from this build into a fresh staging folder, the way
// a package build stages it (DESTDIR) under an unusual prefix, and a way to run the tools that
// judge the installed files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class InstalledTree {
 public:
  // Installs with `prefix` under a new temporary DESTDIR; throws when the install fails.
  explicit InstalledTree(const std::string& prefix = "/opt/pelmar-test");
  ~InstalledTree();
  InstalledTree(const InstalledTree&) = delete;
  InstalledTree& operator=(const InstalledTree&) = delete;

  // The staged path of a file given relative to the prefix ("bin/pelmar").
  std::filesystem::path operator/(const std::string& relative) const;
  // The staging folder (DESTDIR).
  const std::filesystem::path& Stage() const { return stage_; }

 private:
  std::filesystem::path stage_;
  std::filesystem::path root_;
};

struct Outcome {
  int status = -1;     // the exit status, or 128 + the signal
  std::string output;  // what it wrote on stdout and stderr, in order
};

// Runs a program with extra environment entries "NAME=value" and collects what it writes.
// `quiet_stdout` sends its stdout to /dev/null, so that only stderr is collected.
Outcome Capture(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                bool quiet_stdout = false);
