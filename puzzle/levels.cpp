#include "puzzle/levels.h"

namespace {

// Stand-in rooms until the designed levels land.
constexpr LevelText Room = {
    "                        ",
    "                        ",
    "                        ",
    "                        ",
    "         ######         ",
    "         #    #         ",
    "         # BG #         ",
    "         #  K #         ",
    "         ######         ",
    "                        ",
    "                        ",
    "                        ",
    "                        ",
    "                        ",
    "                        ",
    "                        ",
    "                        ",
    "                        ",
    "                        ",
};

constexpr std::array<LevelText, LevelCount> Texts = {Room, Room, Room, Room, Room, Room};

constexpr std::array<Board, LevelCount> BoardsFromTexts() {
  std::array<Board, LevelCount> boards{};
  for (int l = 0; l < LevelCount; ++l) boards[l] = BoardFromText(Texts[l]);
  return boards;
}

static_assert([] {
  for (const LevelText& text : Texts)
    if (!IsWellFormed(text)) return false;
  return true;
}(), "every level row must hold 24 characters of ' ', '#', 'B', 'G' and 'K'");

}  // namespace

const std::array<LevelText, LevelCount> LevelTexts = Texts;
constinit const std::array<Board, LevelCount> LevelTemplates = BoardsFromTexts();
