// Where global memory blocks come from: the system's heap, or a test's
// that runs out.
#pragma once

#include <cstddef>
#include <memory>

class BlockMemory {
 public:
  virtual ~BlockMemory() = default;
  // `bytes` zeroed bytes, or null when there is no memory for them.
  virtual std::unique_ptr<char[]> Allocate(std::size_t bytes) = 0;
};

// A test's memory where one is set in the platform's state, else the heap.
BlockMemory& CurrentBlockMemory();
