#include "platform/services/private/frozen_desktop.h"

#include <malloc.h>

#include <cstdio>
#include <utility>

#include "platform/data/platform_state.h"
#include "platform/services/private/pick_trace.h"
#include "platform/session/private/frozen_screen.h"
#include "platform/toolkit/private/frozen_view.h"

FrozenDesktop::FrozenDesktop(Screenshot shot)
    : m_screen(std::make_unique<FrozenScreen>(std::move(shot.image), std::move(shot.logical), std::move(shot.device),
                                              shot.factor)) {
  AfxPlatformState().frozenScreen = m_screen.get();
  m_view = std::make_unique<FrozenView>(m_screen.get());
}

FrozenDesktop::~FrozenDesktop() {
  AfxPlatformState().frozenScreen = nullptr;
  m_view.reset();
  m_screen.reset();
  // The allocator keeps a freed block this large for the next one (its
  // threshold for mapping memory of its own grows to it); the image is
  // given back to the system now.
  malloc_trim(0);
  if (TracingPicks()) std::fprintf(stderr, "velorin: pick: memory after the capture %ld kB\n", ResidentKb());
}

int FrozenDesktop::Show(int timeoutMs) { return m_view->Show(timeoutMs); }
