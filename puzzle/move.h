// SPDX-License-Identifier: MIT
// The move and push rule: one attempted step of the keeper.
#pragma once

#include <cstdint>

// The square the keeper tries to enter; set by the caller right before TryMove.
extern std::int32_t TargetCol;
extern std::int32_t TargetRow;
// The square behind the target, where a pushed box goes.
extern std::int32_t BeyondCol;
extern std::int32_t BeyondRow;

// Steps the keeper onto (TargetCol, TargetRow), pushing a box there when the square beyond is
// free. Plays the step cue at every attempt and the push cue on a push; sets LevelSolved when a
// push onto a goal leaves no box off a goal.
void TryMove();
