// SPDX-License-Identifier: MIT
// The sound cues of the running game, heard through SDL's disk audio driver: the whole program
// in process on the dummy video driver, keys pushed as SDL events, and the recording read back
// once the run has closed the device. Each test puts a small position of its own on the board,
// so what it hears does not depend on the layout of the built-in levels.
#include <SDL.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/entry.h"
#include "app/upelmar.h"
#include "display/compositor.h"
#include "platform/application.h"
#include "platform/sound.h"
#include "puzzle/board.h"
#include "puzzle/levels.h"
#include "tests/unit/sound/wav.h"
#include "tests/unit/support/disk_audio.h"
#include "tests/unit/support/game_run.h"

namespace fs = std::filesystem;
using namespace disk_audio;
using namespace std::chrono_literals;

namespace {

constexpr TColor Aqua = RGB(0, 255, 255);

// The test's own cue, played the moment a tick has returned, so that the recording shows what
// had been played by then: a copy of the push cue under a name of its own.
constexpr const char* MarkerCue = "Mark\\mark.wav";

// An arrow that walks the keeper of `level`'s template onto a free square.
Arrow WalkOnLevel(int level) {
  const Arrow* arrow = ArrowOntoFloor(LevelTemplates[level], KeeperOn(LevelTemplates[level]));
  if (arrow == nullptr)
    throw std::logic_error("the keeper of level " + std::to_string(level + 1) + " is walled in");
  return *arrow;
}

// Puts a small position in place of the current level's layout, its first row at row 8 and its
// left edge at column 8, floor all round as outside a level's walls. The level alphabet, and '*'
// for a box on a goal.
void SetPosition(std::initializer_list<std::string_view> rows) {
  Board& board = LevelBoards[CurrentLevel];
  for (auto& row : board) row.fill(CellFloor);
  for (auto& row : GoalLayer) row.fill(CellFloor);
  int r = 8;
  for (std::string_view text : rows) {
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
      const int c = 8 + i;
      const CellCode code = text[i] == '*' ? CellBoxOnGoal : CellFromChar(text[i]);
      board[r][c] = code;
      if (code == CellGoal || code == CellBoxOnGoal) GoalLayer[r][c] = CellGoal;
      if (code == CellKeeper) {
        KeeperCol = c;
        KeeperRow = r;
      }
    }
    ++r;
  }
  LevelSolved = 0;
}

FramePictures Pictures() {
  return {Form1->Im_V, Form1->Im_G, Form1->ImBit, Form1->Im_R,
          Form1->Im_W, Form1->Im_U, Form1->Im_N};
}

// The frame of the board as it stands now, sparkles aside.
std::unique_ptr<TBitmap> Scene() {
  auto scene = std::make_unique<TBitmap>(FrameWidth, FrameHeight);
  scene->Canvas()->Brush.Color = clBlack;
  ComposeScene(*scene, Pictures());
  return scene;
}

// Pixels of the game area on the window that differ from `scene`; a sparkle only ever turns a
// pixel aqua, so aqua is allowed anywhere.
int Mismatches(const TBitmap& scene) {
  const TPixelView window = Application->WindowSystem().WindowPixels();
  const int left = Form1->GameBox->Left();
  const int top = Form1->GameBox->Top();
  int wrong = 0;
  for (int y = 0; y < FrameHeight; ++y)
    for (int x = 0; x < FrameWidth; ++x) {
      const TColor seen = window.Row(top + y)[left + x] & 0xFFFFFF;
      wrong += seen != scene.Pixel(x, y) && seen != Aqua;
    }
  return wrong;
}

class SoundCues : public testing::Test {
 protected:
  void SetUp() override {
    fs::copy(AssetCue(""), folder_ / "Muzik");
    fs::create_directory(folder_ / "Mark");
    fs::copy_file(AssetCue("sunduk.wav"), folder_ / "Mark" / "mark.wav");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", Recording().c_str(), 1);
  }

  fs::path Recording() const { return folder_ / "played.raw"; }

  // True once the recording on disk holds `cue` whole from `from` on.
  bool Heard(const Samples& cue, std::size_t from = 0) const {
    return Find(ReadRecording(Recording()), cue, from) != NotFound;
  }

  // Installs `wrapper` around the frame tick; it gets the game's own tick to call.
  static void WrapTick(std::function<void(TObject*, const TNotifyEvent&)> wrapper) {
    Form1->GameTimer->OnTimer = [wrapper, tick = Form1->GameTimer->OnTimer](TObject* s) {
      wrapper(s, tick);
    };
  }

  // Runs the program through the steps, then presses Escape and ends the run, which closes the
  // audio device and so the recording.
  void Play(std::vector<Step> steps) { EXPECT_EQ(PlaySteps(std::move(steps), 30s), 0); }

  const Samples step_ = DecodeCue(AssetCue("hod.wav"));
  const Samples push_ = DecodeCue(AssetCue("sunduk.wav"));
  const Samples level_ = DecodeCue(AssetCue("newur.wav"));

 private:
  ScratchFolder folder_{"pelmar-cues"};
};

bool FramesRunning() {
  return Form1->GameTimer->Enabled();
}
bool Always() {
  return true;
}

// One arrow key on a small position; what the player hears, and whether the keeper moved.
struct MoveCase {
  const char* Name;
  std::string_view Row;  // the position, one row
  SDL_Keycode Key;
  int Moved;  // columns the keeper moves
  bool Pushes;
};

void PrintTo(const MoveCase& move, std::ostream* out) {
  *out << move.Name;
}

class MoveCues : public SoundCues, public testing::WithParamInterface<MoveCase> {};

TEST_P(MoveCues, EveryAttemptSoundsTheStepAndAPushCutsItShort) {
  const MoveCase& move = GetParam();
  Square before{};
  Square after{};
  Play({
      {"frames running", FramesRunning,
       [&] {
         SetPosition({move.Row});
         before = KeeperSquare();
         PushKey(move.Key);
       }},
      {"the cue recorded", [&] { return Heard(move.Pushes ? push_ : step_); },
       [&] { after = KeeperSquare(); }},
  });
  EXPECT_EQ(after.Row, before.Row);
  EXPECT_EQ(after.Col, before.Col + move.Moved);

  const Samples played = ReadRecording(Recording());
  if (move.Pushes) {
    // The step starts and the push cuts it off at once: at most its beginning is heard, right
    // before the whole push cue, and nothing else.
    const std::size_t push = Find(played, push_);
    ASSERT_NE(push, NotFound);
    EXPECT_EQ(FindLastBefore(played, step_, push), NotFound) << "the step was heard whole";
    EXPECT_TRUE(CutShortBefore(played, step_, push));
    EXPECT_TRUE(Silent(played, push + push_.size(), played.size()));
  } else {
    // The step alone, whole, even where the keeper cannot move.
    const std::size_t step = Find(played, step_);
    ASSERT_NE(step, NotFound);
    EXPECT_TRUE(Silent(played, 0, step));
    EXPECT_TRUE(Silent(played, step + step_.size(), played.size()));
    EXPECT_EQ(Find(played, push_), NotFound);
  }
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveCues,
                         testing::Values(MoveCase{"IntoAWall", "#K B G#", SDLK_LEFT, 0, false},
                                         MoveCase{"OntoFloor", "#K B G#", SDLK_RIGHT, 1, false},
                                         MoveCase{"BoxAgainstAWall", "#GKB#", SDLK_RIGHT, 0, false},
                                         MoveCase{"BoxAgainstABox", "#GGKBB#", SDLK_RIGHT, 0,
                                                  false},
                                         MoveCase{"BoxOntoFloor", "#KB G#", SDLK_RIGHT, 1, true},
                                         MoveCase{"BoxOffAGoal", "#BG *K#", SDLK_LEFT, -1, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// What the solving tick leaves behind, looked at once it has returned.
struct SolvingTick {
  bool Done = false;
  int Level = -1;
  bool BoardIsTemplate = false;
  Square Keeper{};
  int SolvedSceneMismatches = -1;
};

TEST_F(SoundCues, SolvingPlaysTheLevelCueToItsEndBeforeTheNextFrameAndKeysWaitForIt) {
  const Arrow walk = WalkOnLevel(1);
  const Square start = KeeperOn(LevelTemplates[1]);
  SolvingTick solving;
  int newSceneMismatches = -1;
  bool nextShown = false;
  Play({
      {"frames running", FramesRunning,
       [&] {
         WrapTick([&](TObject* s, const TNotifyEvent& tick) {
           if (LevelSolved == 1 && !solving.Done) {
             const auto solved = Scene();
             // Pressed now, the key waits in the queue while the tick plays the level cue.
             PushKey(SdlKey(walk));
             tick(s);
             PlaySound(MarkerCue, SND_SYNC);
             solving = {true, CurrentLevel,
                        LevelBoards[CurrentLevel] == LevelTemplates[CurrentLevel], KeeperSquare(),
                        Mismatches(*solved)};
           } else if (solving.Done && !nextShown) {
             const auto next = Scene();
             tick(s);
             newSceneMismatches = Mismatches(*next);
             nextShown = true;
           } else {
             tick(s);
           }
         });
         SetPosition({"#KBG#"});
         PushKey(SDLK_RIGHT);
       }},
      {"the next frame", [&] { return nextShown; }, [] {}},
      {"the waiting key's step recorded", [&] { return Heard(step_); }, [] {}},
  });
  ASSERT_TRUE(solving.Done);
  // The tick moved on to level 2 and had not handled the waiting key when it returned; the
  // window still showed the solved board, as it does all through the cue.
  EXPECT_EQ(solving.Level, 1);
  EXPECT_TRUE(solving.BoardIsTemplate);
  EXPECT_EQ(solving.Keeper, start);
  EXPECT_EQ(solving.SolvedSceneMismatches, 0);
  // The next frame showed level 2, the waiting key's move made on it.
  EXPECT_EQ(newSceneMismatches, 0);

  // The recording: the level cue whole; the marker after its end, so the tick returned only
  // once all of it had been played; then the waiting key's step.
  const Samples played = ReadRecording(Recording());
  const std::size_t level = Find(played, level_);
  ASSERT_NE(level, NotFound) << "the level cue was not heard whole";
  const std::size_t marker = Find(played, push_, level + level_.size());
  ASSERT_NE(marker, NotFound);
  EXPECT_TRUE(Silent(played, level + level_.size(), marker));
  const std::size_t step = Find(played, step_, marker + push_.size());
  ASSERT_NE(step, NotFound) << "no step after the level cue";
  EXPECT_TRUE(Silent(played, marker + push_.size(), step));
  EXPECT_EQ(FindLastBefore(played, step_, level), NotFound) << "a whole step before the cue";
}

TEST_F(SoundCues, AMissingCueFolderPlaysTheStandInAndTheLevelStillChanges) {
  fs::remove_all("Muzik");
  SolvingTick solving;
  Play({
      {"frames running", FramesRunning,
       [&] {
         // What the platform plays for a missing file, for the test to know it again.
         EXPECT_FALSE(PlaySound("Muzik\\gone.wav", SND_SYNC));
         WrapTick([&](TObject* s, const TNotifyEvent& tick) {
           const bool advancing = LevelSolved == 1 && !solving.Done;
           tick(s);
           if (!advancing) return;
           PlaySound(MarkerCue, SND_SYNC);
           solving = {true, CurrentLevel, LevelBoards[CurrentLevel] == LevelTemplates[CurrentLevel],
                      KeeperSquare(), 0};
         });
         SetPosition({"#KBG#"});
         PushKey(SDLK_RIGHT);
       }},
      {"the marker recorded", [&] { return Heard(push_); }, [] {}},
  });
  ASSERT_TRUE(solving.Done);
  EXPECT_EQ(solving.Level, 1);
  EXPECT_TRUE(solving.BoardIsTemplate);

  const Samples played = ReadRecording(Recording());
  const std::vector<Stretch> sounds = Sounds(played);
  ASSERT_FALSE(sounds.empty());
  const Samples standIn = Of(played, sounds[0]);
  EXPECT_NEAR(Ms(standIn.size()), 150.0, 10.0);
  // Right before the marker, the stand-in whole: the level cue's, played to its end.
  const std::size_t marker = Find(played, push_);
  ASSERT_NE(marker, NotFound);
  const std::size_t level = FindLastBefore(played, standIn, marker);
  ASSERT_NE(level, NotFound);
  EXPECT_GT(level, sounds[0].End) << "only the test's own stand-in was heard";
  EXPECT_TRUE(Silent(played, level + standIn.size(), marker));
}

TEST_F(SoundCues, WithoutAnAudioDeviceTheGamePlaysOnAndTheLevelChangeDoesNotWait) {
  setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
  // A level cue of 15 s: a tick that waited for it, or for any part of it worth the name, takes
  // seconds, however slow the build or busy the machine.
  Samples longCue;
  for (int i = 0; i < 10; ++i) longCue.insert(longCue.end(), level_.begin(), level_.end());
  ASSERT_GE(Ms(longCue.size()), 15000.0);
  WriteWav(fs::path("Muzik") / "newur.wav", longCue, Rate, 1);
  ASSERT_EQ(DecodeCue(fs::path("Muzik") / "newur.wav"), longCue);
  const Arrow walk = WalkOnLevel(1);
  const Square start = KeeperOn(LevelTemplates[1]);
  Square afterBump{};
  Square afterPush{};
  SolvingTick solving;
  auto solvingTime = std::chrono::steady_clock::duration::max();
  testing::internal::CaptureStderr();
  Play({
      {"frames running", FramesRunning,
       [&] {
         WrapTick([&](TObject* s, const TNotifyEvent& tick) {
           const bool advancing = LevelSolved == 1 && !solving.Done;
           const auto began = std::chrono::steady_clock::now();
           tick(s);
           if (!advancing) return;
           solvingTime = std::chrono::steady_clock::now() - began;
           solving = {true, CurrentLevel, LevelBoards[CurrentLevel] == LevelTemplates[CurrentLevel],
                      KeeperSquare(), 0};
         });
         SetPosition({"#KB G#"});
         PushKey(SDLK_LEFT);  // into the wall
       }},
      // The loop goes idle only once the queue is empty, so the key has been handled.
      {"the wall", Always,
       [&] {
         afterBump = KeeperSquare();
         PushKey(SDLK_RIGHT);  // the box onto floor
       }},
      {"the push", [] { return KeeperCol == 10; },
       [&] {
         afterPush = KeeperSquare();
         EXPECT_EQ(LevelBoards[CurrentLevel][8][11], CellBox);
         PushKey(SDLK_RIGHT);  // the box onto the goal
       }},
      {"the level changed", [&] { return solving.Done; }, [&] { PushKey(SdlKey(walk)); }},
      {"a key on the new level",
       [&] {
         return KeeperSquare() == Square{start.Col + walk.Dx, start.Row + walk.Dy};
       },
       [] {}},
  });
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("no sound"), std::string::npos) << said;
  EXPECT_EQ(afterBump, (Square{9, 8}));
  EXPECT_EQ(afterPush, (Square{10, 8}));
  ASSERT_TRUE(solving.Done);
  EXPECT_EQ(solving.Level, 1);
  EXPECT_TRUE(solving.BoardIsTemplate);
  // The tick that moved on did not wait for the level cue.
  EXPECT_LT(solvingTime, 6000ms);
  EXPECT_FALSE(fs::exists(Recording()));
}

}  // namespace
