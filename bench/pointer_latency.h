// What the latency benchmarks share: the pattern of pointer moves, and the
// figures they print. Two kinds of move are timed: one of a pointer that
// stood still since the last was shown, at a random moment of the capture
// window's 50 ms tick, and the last move of a stroke of moves 8 ms apart,
// as a 125 Hz mouse sends them.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>
#include <vector>

namespace bench {

using Millis = std::chrono::duration<double, std::milli>;

struct Figures {
  std::vector<double> ms;  // each move shown, in milliseconds
  int missed = 0;
};

struct Kinds {
  Figures still;
  Figures moving;
};

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

// The p-th percentile by nearest rank of sorted values.
inline double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  const size_t rank = size_t(std::ceil(p / 100.0 * double(sorted.size())));
  return sorted[std::min(sorted.size(), std::max<size_t>(rank, 1)) - 1];
}

// One line of median, 95th percentile and maximum; false when a move was
// never shown.
inline bool Print(const char* kind, Figures& f, int moves) {
  std::sort(f.ms.begin(), f.ms.end());
  std::printf("    %-34s p50 %5.1f ms, p95 %5.1f ms, max %5.1f ms", kind, Percentile(f.ms, 50), Percentile(f.ms, 95),
              f.ms.empty() ? 0.0 : f.ms.back());
  if (f.missed > 0) std::printf(", %d of %d moves never shown", f.missed, moves);
  std::printf("\n");
  return f.missed == 0;
}

inline bool Print(Kinds& k, int moves) {
  const bool still = Print("a still pointer moved:", k.still, moves);
  const bool moving = Print("the last move of a 125 Hz stroke:", k.moving, moves);
  std::fflush(stdout);
  return still && moving;
}

struct Moves {
  std::function<Point()> somewhere;       // a pixel of the background
  std::function<Point(Point)> near;       // a step of a stroke: a few pixels on, never the same pixel
  std::function<void(Point)> move;        // the pointer there, untimed
  std::function<void(Point, Figures*)> timed;  // the pointer there, timed until shown
};

// `moves` of each kind from `at`, the pointer's place, with moves further
// apart than two display frames.
inline void Run(const Moves& m, int moves, std::mt19937& random, Point at, Kinds* k) {
  constexpr int kStrokeMoves = 6;
  constexpr Millis kStrokeStep(8);
  std::uniform_real_distribution<double> phase(0, 50);
  for (int i = 0; i < moves; ++i) {
    std::this_thread::sleep_for(Millis(40 + phase(random)));
    Point to;
    do {
      to = m.somewhere();
    } while (to == at);
    m.timed(to, &k->still);
    at = to;

    std::this_thread::sleep_for(Millis(40 + phase(random)));
    for (int s = 1; s < kStrokeMoves; ++s) {
      at = m.near(at);
      m.move(at);
      std::this_thread::sleep_for(kStrokeStep);
    }
    at = m.near(at);
    m.timed(at, &k->moving);
  }
}

}  // namespace bench
