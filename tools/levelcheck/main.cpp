// SPDX-License-Identifier: MIT
// levelcheck: checks levels against the content rules, prints their statistics and solves them.
//
//   levelcheck [--no-solve] [--no-measures] [--max-states N] [--weight W] [FILE...]
//
// Without files it checks the six built-in levels and ends with a table of them. Exit status 0
// when every level keeps the rules and, unless --no-solve, a solution was found for each.
//
// By default one search proves the fewest pushes and a second, guided by another estimate of the
// pushes still to go (see solver.h), solves the level again; the placements each expanded measure
// how hard the level is: the same searches with the same limits for every level, so the built-in
// levels can be compared, and two of them, so that one estimate's blind spot does not make a
// level look hard. Then come the
// measures of a level as a player meets it (see measures.h), unless --no-measures. --weight W > 1
// gives up the proof for a quicker answer.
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
#include "tools/levelcheck/measures.h"
#include "tools/levelcheck/solver.h"

namespace {

using namespace levelcheck;

// Random playouts per level, and their seed: fixed, so that the figure repeats.
constexpr int Playouts = 3000;
constexpr std::uint32_t PlayoutSeed = 20240611;

struct Options {
  bool SolveLevels = true;
  bool Measure = true;
  SolveLimits Limits;
  std::vector<std::string> Files;
};

void Usage() {
  std::cerr << "usage: levelcheck [--no-solve] [--no-measures] [--max-states N] [--weight W] "
               "[FILE...]\n"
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
    } else if (arg == "--no-measures") {
      options.Measure = false;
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
  SolveResult Second;  // guided by the greedy matching
  double Seconds = 0;
  bool Measured = false;
  double FreePerBox = 0;
  double LivePerBox = 0;
  FatalCount Fatal;
  int Finished = 0;
  int Greedy = 0;
};

std::string FormatSeconds(double seconds) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(1) << seconds << " s";
  return text.str();
}

std::string Percent(int part, int whole) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(1) << (whole == 0 ? 0.0 : 100.0 * part / whole) << "%";
  return text.str();
}

std::string Fixed(double value) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(1) << value;
  return text.str();
}

std::string Effort(const SolveResult& result) {
  return std::to_string(result.Expanded) + " placements expanded, " +
         std::to_string(result.Stored) + " stored";
}

// Runs one search; false when it found no solution, which it says.
bool Report(const SolveResult& result, const std::string& what) {
  switch (result.Outcome) {
    case SolveOutcome::Unsolvable:
      std::cout << "  " << what << ": no solution exists (" << Effort(result) << ")\n";
      return false;
    case SolveOutcome::GaveUp:
      std::cout << "  " << what << ": no solution found within the state limit (" << Effort(result)
                << ")\n";
      return false;
    case SolveOutcome::Solved:
      return true;
  }
  return false;
}

// The measures of a level as a player meets it, along the first search's solution.
void MeasureAsPlayed(const Board& board, Summary& summary) {
  summary.Measured = true;
  summary.FreePerBox = FreeSquaresPerBox(board);
  summary.LivePerBox = LiveSquaresPerBox(board);
  summary.Fatal = FatalAlongLine(board, summary.Result.Moves);
  summary.Finished = FinishedPlayouts(board, Playouts, PlayoutSeed);
  summary.Greedy = GreedyPlacements(board);
  const FatalCount& f = summary.Fatal;
  std::cout << "  free squares per box " << Fixed(summary.FreePerBox) << ", live squares per box "
            << Fixed(summary.LivePerBox) << "\n";
  std::cout << "  along that solution " << f.Fatal << " of " << f.Pushes << " possible pushes ("
            << Percent(f.Fatal, f.Pushes) << ") leave it unsolvable";
  if (f.Unsettled > 0) std::cout << ", " << f.Unsettled << " not settled";
  std::cout << "\n  " << summary.Finished << " of " << Playouts
            << " random box-by-box playouts finish (" << Percent(summary.Finished, Playouts)
            << "); greedy nearest-box play places " << summary.Greedy << " of " << summary.Boxes
            << "\n";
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
  summary.Result = Solve(board, options.Limits);
  if (!Report(summary.Result, "search by assignment")) return false;
  SolveLimits second = options.Limits;
  second.Guide = Estimate::GreedyMatch;
  summary.Second = Solve(board, second);
  const bool secondSolved = Report(summary.Second, "search by greedy matching");
  const SolveResult& result = summary.Result;
  const bool replays = SolvesLevel(board, result.Moves);
  std::cout << "  solution: " << result.Moves.size() << " moves, " << result.Pushes << " pushes"
            << (weight == 1 ? " (fewest pushes)" : " (weight " + std::to_string(weight) + ")")
            << "\n  " << result.Moves << "\n";
  std::cout << "  search by assignment: " << Effort(result) << "\n";
  if (secondSolved)
    std::cout << "  search by greedy matching: " << summary.Second.Pushes << " pushes; "
              << Effort(summary.Second) << "\n";
  if (!replays) std::cout << "  the solution does not replay: solver fault\n";
  if (options.Measure) MeasureAsPlayed(board, summary);
  summary.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "  " << FormatSeconds(summary.Seconds) << "\n";
  return replays && secondSolved;
}

// The built-in levels side by side: how many pushes each needs at least, how much searching
// proved it, and how forgiving each is to play. The efforts, the fatal share and the order
// freedom are the curve: from level to level the first two should rise, the fatal share should
// not fall and the playouts that finish should not rise.
void PrintSummary(const std::vector<Summary>& summaries, int weight) {
  std::cout << "\nLevel | Boxes | " << (weight == 1 ? "Fewest pushes" : "Pushes found")
            << " | Effort by assignment | Effort by greedy matching | Free squares per box"
            << " | Live squares per box | Fatal share | Order freedom | Greedy places | Time\n";
  for (const Summary& s : summaries) {
    const bool solved = s.Result.Outcome == SolveOutcome::Solved;
    const bool second = s.Second.Outcome == SolveOutcome::Solved;
    std::cout << s.Name.substr(s.Name.find(' ') + 1) << " | " << s.Boxes << " | "
              << (solved ? std::to_string(s.Result.Pushes) : "-") << " | " << s.Result.Expanded
              << " | " << (second ? "" : ">") << s.Second.Expanded << " | ";
    if (s.Measured)
      std::cout << Fixed(s.FreePerBox) << " | " << Fixed(s.LivePerBox) << " | "
                << Percent(s.Fatal.Fatal, s.Fatal.Pushes)
                << (s.Fatal.Unsettled > 0 ? " (" + std::to_string(s.Fatal.Unsettled) + " open)"
                                          : "")
                << " | " << Percent(s.Finished, Playouts) << " | " << s.Greedy << " of " << s.Boxes;
    else
      std::cout << "- | - | - | - | -";
    std::cout << " | " << FormatSeconds(s.Seconds) << "\n";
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
  std::cout << std::unitbuf;  // each level as soon as it is done: the run takes minutes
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
