// levelcheck: checks levels against the content rules, prints their statistics and solves them.
//
//   levelcheck [--no-solve] [--max-states N] [--weight W] [FILE...]
//
// Without files it checks the six built-in levels. Exit status 0 when every level keeps the rules
// and, unless --no-solve, a solution was found for each.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "puzzle/levels.h"
#include "tools/levelcheck/level_check.h"
#include "tools/levelcheck/level_text.h"
#include "tools/levelcheck/solver.h"

namespace {

using namespace levelcheck;

struct Options {
  bool SolveLevels = true;
  SolveLimits Limits;
  std::vector<std::string> Files;
};

void Usage() {
  std::cerr << "usage: levelcheck [--no-solve] [--max-states N] [--weight W] [FILE...]\n"
               "  FILE: a level as 19 rows of 24 characters:\n"
               "        ' ' floor, '#' wall, 'B' box, 'G' goal, 'K' keeper\n"
               "  without FILE the six built-in levels are checked\n";
}

bool ReadOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--no-solve") {
      options.SolveLevels = false;
    } else if (arg == "--max-states" && hasValue) {
      options.Limits.MaxStates = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--weight" && hasValue) {
      options.Limits.Weight = std::max(1, std::atoi(argv[++i]));
    } else if (arg.starts_with("-")) {
      return false;
    } else {
      options.Files.push_back(arg);
    }
  }
  return true;
}

// Reports on one level; true when it keeps the rules and, if asked, was solved.
bool CheckOne(const std::string& name, const Board& board, const Options& options) {
  std::cout << name << "\n";
  std::cout << "  Walls | Boxes | Goals | Floor inside | Interior | Keeper start | Extent\n";
  std::cout << "  " << FormatStats(MeasureLevel(board)) << "\n";
  const std::vector<Violation> violations = CheckLevel(board);
  for (const Violation& v : violations)
    std::cout << "  constraint " << v.Rule << " fails: " << v.What << "\n";
  if (!violations.empty()) return false;
  std::cout << "  constraints 1 to 5 hold\n";
  if (!options.SolveLevels) return true;

  const SolveResult result = Solve(board, options.Limits);
  const std::string effort = std::to_string(result.Expanded) + " placements expanded, " +
                             std::to_string(result.Stored) + " stored";
  switch (result.Outcome) {
    case SolveOutcome::Unsolvable:
      std::cout << "  no solution exists (" << effort << ")\n";
      return false;
    case SolveOutcome::GaveUp:
      std::cout << "  no solution found within the state limit (" << effort << ")\n";
      return false;
    case SolveOutcome::Solved:
      break;
  }
  const bool replays = SolvesLevel(board, result.Moves);
  std::cout << "  solution: " << result.Moves.size() << " moves, " << result.Pushes << " pushes"
            << (options.Limits.Weight == 1 ? " (fewest pushes)" : "") << "; " << effort << "\n";
  std::cout << "  " << result.Moves << "\n";
  if (!replays) std::cout << "  the solution does not replay: solver fault\n";
  return replays;
}

bool CheckFile(const std::string& path, const Options& options) {
  std::ifstream in(path);
  if (!in) {
    std::cout << path << "\n  cannot be read\n";
    return false;
  }
  const ParsedLevel level = ParseLevel(in);
  if (level.Errors.empty()) return CheckOne(path, level.Squares, options);
  std::cout << path << "\n";
  for (const std::string& error : level.Errors) std::cout << "  " << error << "\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ReadOptions(argc, argv, options)) {
    Usage();
    return 2;
  }
  bool good = true;
  if (options.Files.empty()) {
    for (int l = 0; l < LevelCount; ++l)
      good = CheckOne("Level " + std::to_string(l + 1), LevelTemplates[l], options) && good;
  }
  for (const std::string& path : options.Files) good = CheckFile(path, options) && good;
  return good ? EXIT_SUCCESS : EXIT_FAILURE;
}
