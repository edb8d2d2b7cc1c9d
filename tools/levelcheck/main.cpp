// SPDX-License-Identifier: MIT
// levelcheck: checks levels against the content rules, prints their statistics and solves them.
//
//   levelcheck [--no-solve] [--max-states N] [--weight W] [FILE...]
//
// Without files it checks the six built-in levels and ends with a table of them. Exit status 0
// when every level keeps the rules and, unless --no-solve, a solution was found for each.
//
// By default the search proves the fewest pushes, and the placements it expanded on the way
// measure how hard the level is: the same search with the same limits for every level, so the
// built-in levels can be compared. --weight W > 1 gives up that proof for a quicker answer.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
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

// What the summary table shows of one level.
struct Summary {
  std::string Name;
  int Boxes = 0;
  SolveResult Result;
  double Seconds = 0;
};

std::string FormatSeconds(double seconds) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(1) << seconds << " s";
  return text.str();
}

// Reports on one level; true when it keeps the rules and, if asked, was solved.
bool CheckOne(const std::string& name, const Board& board, const Options& options,
              Summary& summary) {
  summary.Name = name;
  std::cout << name << "\n";
  std::cout << "  Walls | Boxes | Goals | Floor inside | Interior | Keeper start | Extent\n";
  const LevelStats stats = MeasureLevel(board);
  summary.Boxes = stats.Boxes;
  std::cout << "  " << FormatStats(stats) << "\n";
  const std::vector<Violation> violations = CheckLevel(board);
  for (const Violation& v : violations)
    std::cout << "  constraint " << v.Rule << " fails: " << v.What << "\n";
  if (!violations.empty()) return false;
  std::cout << "  constraints 1 to 5 hold\n";
  if (!options.SolveLevels) return true;

  const int weight = options.Limits.Weight;
  const auto start = std::chrono::steady_clock::now();
  const SolveResult result = Solve(board, options.Limits);
  summary.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  summary.Result = result;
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
            << "; " << effort << "; " << FormatSeconds(summary.Seconds) << "\n";
  std::cout << "  " << result.Moves << "\n";
  if (!replays) std::cout << "  the solution does not replay: solver fault\n";
  return replays;
}

// The built-in levels side by side: how many pushes each needs at least and how much searching
// proved it, which should rise from level to level.
void PrintSummary(const std::vector<Summary>& summaries, int weight) {
  std::cout << "\nLevel | Boxes | " << (weight == 1 ? "Fewest pushes" : "Pushes found")
            << " | Placements expanded | Time\n";
  for (const Summary& s : summaries) {
    const bool solved = s.Result.Outcome == SolveOutcome::Solved;
    std::cout << s.Name.substr(s.Name.find(' ') + 1) << " | " << s.Boxes << " | "
              << (solved ? std::to_string(s.Result.Pushes) : "-") << " | " << s.Result.Expanded
              << " | " << FormatSeconds(s.Seconds) << "\n";
  }
}

bool CheckFile(const std::string& path, const Options& options) {
  Summary summary;
  std::ifstream in(path);
  if (!in) {
    std::cout << path << "\n  cannot be read\n";
    return false;
  }
  const ParsedLevel level = ParseLevel(in);
  if (level.Errors.empty()) return CheckOne(path, level.Squares, options, summary);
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
    std::vector<Summary> summaries(LevelCount);
    for (int l = 0; l < LevelCount; ++l)
      good = CheckOne("Level " + std::to_string(l + 1), LevelTemplates[l], options, summaries[l]) &&
             good;
    if (options.SolveLevels) PrintSummary(summaries, options.Limits.Weight);
  }
  for (const std::string& path : options.Files) good = CheckFile(path, options) && good;
  return good ? EXIT_SUCCESS : EXIT_FAILURE;
}
