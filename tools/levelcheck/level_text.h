// SPDX-License-Identifier: MIT
// Reading a level written as text: 19 rows of 24 characters, ' ' floor, '#' wall, 'B' box,
// 'G' goal, 'K' keeper.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "puzzle/cell.h"

namespace levelcheck {

struct ParsedLevel {
  Board Squares{};
  // Problems of form: a wrong number of rows or of characters in a row. A character outside the
  // alphabet is not one of them: it becomes a code no level may hold ('*' a box on a goal, -1
  // anything else), which the content check then reports with its square.
  std::vector<std::string> Errors;
};

ParsedLevel ParseLevel(std::istream& in);

}  // namespace levelcheck
