// SPDX-License-Identifier: MIT
// When a timer is due. Ticks come on a fixed grid of Interval from the moment the timer was
// enabled; a tick that falls due while the program is busy waits as one pending tick, and the
// ticks missed meanwhile are not made up.
#pragma once

#include <cstdint>

class TimerSchedule {
 public:
  void Start(std::int64_t now, int interval) {
    interval_ = interval > 0 ? interval : 1;
    due_ = now + interval_;
  }
  bool IsDue(std::int64_t now) const { return now >= due_; }
  std::int64_t DueAt() const { return due_; }
  // Milliseconds until the next tick is due, 0 when one is pending.
  std::int64_t MsUntilDue(std::int64_t now) const { return due_ > now ? due_ - now : 0; }
  // After a tick delivered at `now`: the next grid point after now.
  void Delivered(std::int64_t now) {
    if (now >= due_) due_ += interval_ * (1 + (now - due_) / interval_);
  }

 private:
  int interval_ = 1;
  std::int64_t due_ = 0;
};
