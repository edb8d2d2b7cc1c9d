// SPDX-License-Identifier: MIT
// Damage-tracked frames against the full recipe, in the whole program on SDL's dummy drivers.
// Each seed's script is played twice: once composing the whole frame every tick, once composing
// and presenting only what changed. After every tick of the second run BackBuffer must hold the
// very frame the first run composed at that tick, the window's game area must show it, and the
// sparkles must have come to the same state (fewer pixels drawn must not change their course).
//
// The script walks the keeper about at random, pushing boxes, restarts the level with Enter,
// solves all six levels with their stored solutions (the sixth wraps round to the first), starts
// over with Delete, and has the window repainted (as when it is uncovered) and its surface made
// anew (as on a change of screen size) now and then, between ticks. The ticks are called directly,
// so the test runs as fast as the handlers do; the keys and window events go through the event
// loop.
#include "display/frame_damage.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/upelmar.h"
#include "display/compositor.h"
#include "display/frame_check.h"
#include "display/random.h"
#include "display/sparkles.h"
#include "platform/application.h"
#include "puzzle/board.h"
#include "tests/unit/puzzle/level_solutions.h"
#include "tests/unit/support/game_run.h"

namespace {

// What a tick left behind, as hashes: compared between the two runs.
struct TickRecord {
  std::size_t Frame;
  std::size_t Sparkles;
  bool operator==(const TickRecord&) const = default;
};

std::size_t HashBytes(const void* data, std::size_t size) {
  return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(data), size));
}

// A checksum of the frame's pixels in four lanes, fast enough for every tick. A wrong pixel
// changes it unless it is undone by another wrong pixel in just the right way.
std::size_t HashFrame(const TBitmap& frame) {
  // Two pixels a word: the frame's rows follow one another without a gap.
  const std::size_t words = static_cast<std::size_t>(frame.Width()) * frame.Height() / 2;
  const auto* pixels = reinterpret_cast<const unsigned char*>(frame.ScanLine(0));
  constexpr std::uint64_t Prime = 0x100000001B3ull;
  std::uint64_t a = 1, b = 2, c = 3, d = 4;
  for (std::size_t i = 0; i + 4 <= words; i += 4) {
    std::uint64_t w[4];
    std::memcpy(w, pixels + 8 * i, sizeof(w));
    a = (a ^ w[0]) * Prime;
    b = (b ^ w[1]) * Prime;
    c = (c ^ w[2]) * Prime;
    d = (d ^ w[3]) * Prime;
  }
  return static_cast<std::size_t>(a ^ b * 3 ^ c * 5 ^ d * 7);
}

TickRecord Record() {
  std::size_t sparkles = 0;
  for (const Sparkle& s : Sparkles) {
    const std::int32_t state[] = {s.X, s.Y, s.Frame, s.Phase, s.Threshold};
    sparkles = sparkles * 31 + HashBytes(state, sizeof(state));
  }
  return TickRecord{HashFrame(*BackBuffer), sparkles};
}

// The first row of the game area where the window does not show BackBuffer; -1 when it does.
int FirstRowOffScreen() {
  const TPixelView window = Form1->GameBox->Canvas()->PixelView();
  for (int y = window.Clip.Top; y < window.Clip.Bottom; ++y) {
    const std::uint32_t* shown = window.Row(y) + window.Clip.Left;
    const std::uint32_t* frame = BackBuffer->ScanLine(y) + window.Clip.Left;
    if (std::memcmp(shown, frame, window.Clip.Width() * sizeof(*frame)) == 0) continue;
    // The window's pixels may carry something in their unused top byte.
    for (int x = 0; x < window.Clip.Width(); ++x)
      if ((shown[x] & 0xFFFFFF) != frame[x]) return y;
  }
  return -1;
}

struct Tally {
  int Ticks = 0;
  int PartialTicks = 0;  // ticks that composed less than the whole frame
  long Rects = 0;        // the rectangles those ticks composed
  int Pushes = 0;
  int Enters = 0;
  int Deletes = 0;
  int Solved = 0;
  int Wraps = 0;
  int Repaints = 0;
  int NewSurfaces = 0;
};

void PushWindowEvent(Uint8 kind) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = kind;
  SDL_PushEvent(&e);
}

// Handles every pushed event and the repaint they ask for; no timer is on, so nothing else runs.
void Settle() {
  while (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || Form1->Invalid())
    Application->HandleMessage();
}

struct DamageCase {
  unsigned Seed;
  // The game's last sprite picture is blank, so a sparkle that moves on leaves nothing behind;
  // with one that shows, the square it left must be drawn again.
  bool LastPictureShows;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << "seed " << c.Seed << (c.LastPictureShows ? ", last picture shows" : "");
}

// The program made as the entry routine makes it, the bricks laid, with sparkles seeded from
// `seed` (the clock seeded them otherwise) and no timer on: the ticks come from the test.
void StartGame(unsigned seed, bool lastPictureShows) {
  Application->Initialize();
  Application->Title = "Pelmar v1.0";
  Application->CreateForm(Form1);
  if (lastPictureShows) {
    // Picture 7 and its mask made those of picture 0.
    TCanvas& sheet = *Form1->Im_z->Canvas();
    sheet.CopyRect(Rect(49, 0, 56, 14), sheet, Rect(0, 0, 7, 14));
  }
  SeedRandom(seed);
  SeedSparkles(Form1->Im_z->Canvas());
  Application->WindowSystem().ShowWindow(true);
  Form1->Tim_CreatTimer(Form1->Tim_Creat);
  Form1->GameTimer->SetEnabled(false);
  Settle();
}

void EndGame() {
  DestroyApplication();
  Form1 = nullptr;
  GameBoxDamage.FullFrames = false;
  GameBoxCheck.On = false;
}

class DamageRun {
 public:
  // The damage-tracked run also has every frame checked against the whole frame as it goes.
  DamageRun(const DamageCase& c, bool fullFrames, std::vector<TickRecord>& records)
      : random_(c.Seed), fullFrames_(fullFrames), records_(records) {
    GameBoxDamage.FullFrames = fullFrames;
    GameBoxCheck.On = !fullFrames;
    StartGame(c.Seed, c.LastPictureShows);
  }
  ~DamageRun() { EndGame(); }

  void Play() {
    Wander(300);
    Key(SDLK_RETURN);
    ++tally.Enters;
    // All six levels, the last one back to the first.
    for (int level = 0; level < LevelCount && !testing::Test::HasFatalFailure(); ++level) Solve();
    EXPECT_EQ(CurrentLevel, 0);
    Wander(200);
    Key(SDLK_RETURN);
    ++tally.Enters;
    Solve();
    Solve();
    Wander(60);
    Key(SDLK_DELETE);
    ++tally.Deletes;
    EXPECT_EQ(CurrentLevel, 0);
    Idle(40);
  }

  Tally tally;

 private:
  void Tick() {
    // After the first wrong frame the rest of the script only plays on.
    if (testing::Test::HasFatalFailure()) return;
    const int level = CurrentLevel;
    Form1->GameTimerTimer(Form1->GameTimer);
    const TickRecord record = Record();
    const int tick = tally.Ticks++;
    const bool partial = GameBoxDamage.Rects().size() != 1 ||
                         GameBoxDamage.Rects()[0] != Rect(0, 0, FrameWidth, FrameHeight);
    tally.PartialTicks += partial;
    tally.Rects += partial ? static_cast<long>(GameBoxDamage.Rects().size()) : 0;
    tally.Solved += CurrentLevel != level && CurrentLevel != 0;
    tally.Wraps += level == LevelCount - 1 && CurrentLevel == 0;
    ASSERT_FALSE(Application->Terminated()) << "the frame check ended the game, tick " << tick;
    const int row = FirstRowOffScreen();
    ASSERT_EQ(row, -1) << "the window shows another frame, from row " << row << ", tick " << tick;
    if (fullFrames_) {
      records_.push_back(record);
      return;
    }
    ASSERT_LT(static_cast<std::size_t>(tick), records_.size()) << "more ticks than the full run";
    ASSERT_EQ(record.Frame, records_[tick].Frame)
        << "another frame than the full recipe's, tick " << tick << ", level " << level + 1;
    ASSERT_EQ(record.Sparkles, records_[tick].Sparkles) << "sparkles went astray, tick " << tick;
  }

  // A key, then now and then a repaint or a new window surface, then zero to two ticks.
  void Key(SDL_Keycode key) {
    PushKey(key);
    const int roll = static_cast<int>(random_() % 100);
    if (roll < 3) {
      PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
      ++tally.Repaints;
    } else if (roll == 3) {
      PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
      ++tally.NewSurfaces;
    }
    Settle();
    for (int ticks = static_cast<int>(random_() % 3); ticks > 0; --ticks) {
      Tick();
      if (testing::Test::HasFatalFailure()) return;
    }
  }

  void Wander(int keys) {
    for (int i = 0; i < keys && !testing::Test::HasFatalFailure(); ++i) {
      const Board before = LevelBoards[CurrentLevel];
      Key(SdlKey(Arrows[random_() % 4]));
      tally.Pushes += Boxes(before) != Boxes(LevelBoards[CurrentLevel]);
    }
  }

  // The level being played, solved from its start, and the tick that moves on.
  void Solve() {
    const int level = CurrentLevel;
    Key(SDLK_RETURN);
    ++tally.Enters;
    for (char move : LevelSolutions[level]) {
      const Arrow* arrow = ArrowFor(move);
      ASSERT_NE(arrow, nullptr) << "not a move: '" << move << "'";
      Key(SdlKey(*arrow));
      tally.Pushes += std::isupper(static_cast<unsigned char>(move)) != 0;
      if (testing::Test::HasFatalFailure()) return;
    }
    while (CurrentLevel == level && !testing::Test::HasFatalFailure()) Tick();
  }

  void Idle(int ticks) {
    for (int i = 0; i < ticks && !testing::Test::HasFatalFailure(); ++i) Tick();
  }

  // Where the boxes stand, as a mask of squares.
  static std::vector<bool> Boxes(const Board& board) {
    std::vector<bool> boxes;
    for (const auto& row : board)
      for (CellCode cell : row) boxes.push_back(cell == CellBox || cell == CellBoxOnGoal);
    return boxes;
  }

  std::mt19937 random_;
  bool fullFrames_;
  std::vector<TickRecord>& records_;
};

// The whole game on SDL's dummy video, in a scratch folder of its own.
template <typename Case>
class DummyGameRun : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // No sound device: each solved level's cue would hold the run for its length.
    setenv("SDL_AUDIODRIVER", "none", 1);
  }
  ScratchFolder folder_{"pelmar-frames"};
};

using FrameDamageRun = DummyGameRun<DamageCase>;

TEST_P(FrameDamageRun, EveryTickShowsTheFullRecipesFrame) {
  std::vector<TickRecord> full;
  Tally fullTally;
  {
    DamageRun run(GetParam(), true, full);
    run.Play();
    fullTally = run.tally;
  }
  ASSERT_FALSE(HasFatalFailure());
  std::remove("ur.dat");
  Tally tally;
  {
    DamageRun run(GetParam(), false, full);
    run.Play();
    tally = run.tally;
  }
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(tally.Ticks, fullTally.Ticks);
  // The script reached every case it is meant to test, and most ticks were composed in part.
  EXPECT_GE(tally.Ticks, 1700);
  EXPECT_GT(tally.PartialTicks, tally.Ticks * 9 / 10);
  EXPECT_EQ(fullTally.PartialTicks, 0);
  EXPECT_GT(tally.Pushes, 200);
  EXPECT_EQ(tally.Solved, 7);
  EXPECT_EQ(tally.Wraps, 1);
  EXPECT_GE(tally.Enters, 9);
  EXPECT_EQ(tally.Deletes, 1);
  EXPECT_GT(tally.Repaints, 10);
  EXPECT_GT(tally.NewSurfaces, 3);
  std::printf(
      "seed %u: %d ticks, %d composed in part (%.1f rectangles each), %d pushes, %d repaints\n",
      GetParam().Seed, tally.Ticks, tally.PartialTicks,
      static_cast<double>(tally.Rects) / tally.PartialTicks, tally.Pushes, tally.Repaints);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FrameDamageRun,
                         testing::Values(DamageCase{1, false}, DamageCase{20261218, false},
                                         DamageCase{4242, true}));

// PELMAR_CHECK_FRAMES=1 with a pixel of the left border spoilt between ticks, where no sparkle
// reaches and no square changes, so the damage does not draw it again: the check names the
// pixel, and the game ends.
struct SpoiltCase {
  const char* Name;
  std::uint32_t* (*Pixel)(int x, int y);
  const char* Said;
};

void PrintTo(const SpoiltCase& c, std::ostream* os) {
  *os << c.Name;
}

using FrameCheckRun = DummyGameRun<SpoiltCase>;

TEST_P(FrameCheckRun, NamesTheFirstWrongPixelAndEndsTheGame) {
  GameBoxCheck.On = true;
  StartGame(7, false);
  for (int i = 0; i < 3; ++i) Form1->GameTimerTimer(Form1->GameTimer);
  EXPECT_FALSE(Application->Terminated());
  *GetParam().Pixel(5, 300) ^= 0xFFFFFF;
  *GetParam().Pixel(6, 300) ^= 0xFFFFFF;
  testing::internal::CaptureStderr();
  Form1->GameTimerTimer(Form1->GameTimer);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_THAT(said, testing::StartsWith("Pelmar: frame check failed at tick "));
  EXPECT_THAT(said, testing::HasSubstr(GetParam().Said));
  EXPECT_THAT(said, testing::Not(testing::HasSubstr("(6, 300)")));
  EndGame();
}

INSTANTIATE_TEST_SUITE_P(
    Spoilt, FrameCheckRun,
    testing::Values(
        SpoiltCase{"OnTheScreen",
                   [](int x, int y) { return Form1->GameBox->Canvas()->PixelView().Row(y) + x; },
                   ": the screen at (5, 300) has"},
        SpoiltCase{"InTheBackBuffer", [](int x, int y) { return BackBuffer->ScanLine(y) + x; },
                   ": the back buffer at (5, 300) has"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
