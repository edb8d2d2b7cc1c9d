// SPDX-License-Identifier: MIT
#include "tests/install/installed_tree.h"

#include <stdexcept>

namespace fs = std::filesystem;

// The prefix loses its leading slash, since joining an absolute path would discard the stage:
// "/opt/pelmar-test" becomes opt/pelmar-test under it.
InstalledTree::InstalledTree(const std::string& prefix)
    : root_(stage_ / fs::path(prefix).relative_path()) {
  const Outcome install = Capture({"cmake", "--install", PELMAR_BUILD_DIR, "--prefix", prefix},
                                  {"DESTDIR=" + stage_.Path().string()});
  if (install.status != 0) throw std::runtime_error("cmake --install failed:\n" + install.output);
}

// `relative` must not start with a slash, or it replaces root_ altogether.
fs::path InstalledTree::operator/(const std::string& relative) const {
  return root_ / relative;
}
