// levelcheck: checks levels against the content rules, prints their statistics and solves them.
//
//   levelcheck [--no-solve] [--max-states N] [--weight W] [FILE...]
//
// Without files it checks the six built-in levels. Exit status 0 when every level keeps the rules
// and, unless --no-solve, a solution was found for each.
//
// Without --weight the search first looks for a solution with the fewest pushes within a smaller
// budget, and only when that runs out settles for any solution (weight 3), so that the crowded
// levels are still proven solvable in a minute or two.
#include <algorithm>
#include <cstdlib>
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

constexpr std::size_t FewestPushesBudget = 3'000'000;
constexpr int FallbackWeight = 3;

struct Options {
  bool SolveLevels = true;
  bool WeightGiven = false;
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
      options.WeightGiven = true;
    } else if (arg.starts_with("-")) {
      return false;
    } else {
      options.Files.push_back(arg);
    }
  }
  return true;
}

SolveResult SolveAsAsked(const Board& board, const Options& options, int& weight) {
  weight = options.Limits.Weight;
  if (options.WeightGiven) return Solve(board, options.Limits);
  SolveLimits first = options.Limits;
  first.MaxStates = std::min(first.MaxStates, FewestPushesBudget);
  SolveResult result = Solve(board, first);
  if (result.Outcome != SolveOutcome::GaveUp) return result;
  std::cout << "  no fewest-push solution within " << first.MaxStates
            << " placements; searching with weight " << FallbackWeight << "\n";
  SolveLimits second = options.Limits;
  second.Weight = weight = FallbackWeight;
  return Solve(board, second);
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

  int weight = 1;
  const SolveResult result = SolveAsAsked(board, options, weight);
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
            << (weight == 1 ? " (fewest pushes)" : " (weight " + std::to_string(weight) + ")")
            << "; " << effort << "\n";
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
