// What a pick over a frozen desktop costs, on stderr when VELORIN_TRACE_PICK
// is set (to anything but 0): the time from the press to the frozen
// desktop, and the memory around a capture. Private to the platform layer.
#pragma once

// Whether the trace is asked for.
bool TracingPicks();
// The process's resident memory in kB, or -1.
long ResidentKb();
