#pragma once

#include <chrono>

// The program's time runs on a monotonic clock, so setting the wall clock back cannot keep a
// message up.
using TClock = std::chrono::steady_clock;
using TTime = TClock::time_point;
