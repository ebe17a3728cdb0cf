/*
 * Reads the trace switch from the environment and the process's resident memory from /proc.
 */
#include "platform/services/private/pick_trace.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

bool TracingPicks() {
  // Evaluated on the first call only, so later changes to the environment have no effect.
  static const bool on = [] {
    const char* v = std::getenv("VELORIN_TRACE_PICK");
    return v != nullptr && *v != '\0' && std::string(v) != "0";
  }();
  return on;
}

long ResidentKb() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return -1;
  const bool ok = std::fscanf(f, "%ld %ld", &pages, &resident) == 2;
  std::fclose(f);
  // statm counts pages: 300 pages of 4096 bytes give 1200 kB.
  return ok ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}
