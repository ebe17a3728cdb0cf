// Watches one pixel of a wlroots desktop's first output frame by frame,
// through the screencopy protocol: every frame the compositor presents
// with damage is copied (a one-pixel region, so a copy costs next to
// nothing) and its presentation time kept. Driven by lines on stdin:
//   watch X Y         the pixel at logical (X, Y) of the output; "ok"
//   first RRGGBB NS   the presentation time (CLOCK_MONOTONIC, ns) of the
//                     first frame presented at or after NS that shows the
//                     pixel in that color, waiting up to two seconds for it;
//                     else "missed" and the color last seen
//   next NS           the presentation time of the first frame presented
//                     at or after NS, whatever it shows: the compositor's
//                     own share of a move's latency
// The client ends when stdin closes.
#define _GNU_SOURCE
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include "screencopy-client-protocol.h"

static struct wl_shm* shm;
static struct wl_output* output;
static struct zwlr_screencopy_manager_v1* manager;

static void Global(void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  (void)data;
  if (strcmp(interface, wl_shm_interface.name) == 0) {
    shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
  } else if (strcmp(interface, wl_output_interface.name) == 0 && output == NULL) {
    output = wl_registry_bind(registry, name, &wl_output_interface, 1);
  } else if (strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0 && version >= 2) {
    manager = wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, 2);
  }
}

static void GlobalRemove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}

static const struct wl_registry_listener kRegistry = {Global, GlobalRemove};

static int64_t Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

// The frames seen lately: enough for every frame of a query's two seconds.
enum { kKept = 256 };
static struct {
  int64_t presented;
  uint32_t rgb;
} seen[kKept];
static unsigned seenCount;

// The frame under way and its buffer, one at a time.
static struct {
  int watching;
  int x, y;
  struct zwlr_screencopy_frame_v1* frame;
  struct wl_buffer* buffer;
  void* pixels;
  size_t size;
  uint32_t format, width, height, stride, flags;
} copy;

static void Capture(void);

static void OnBuffer(void* data, struct zwlr_screencopy_frame_v1* frame, uint32_t format, uint32_t width,
                     uint32_t height, uint32_t stride) {
  (void)data;
  const size_t size = (size_t)stride * height;
  if (copy.buffer == NULL || format != copy.format || width != copy.width || height != copy.height ||
      stride != copy.stride) {
    if (copy.buffer != NULL) {
      wl_buffer_destroy(copy.buffer);
      munmap(copy.pixels, copy.size);
      copy.buffer = NULL;
    }
    const int fd = memfd_create("frame-watch", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, (off_t)size) != 0) {
      fprintf(stderr, "no shared memory\n");
      exit(1);
    }
    copy.pixels = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, (int32_t)size);
    copy.buffer = wl_shm_pool_create_buffer(pool, 0, (int32_t)width, (int32_t)height, (int32_t)stride, format);
    wl_shm_pool_destroy(pool);
    close(fd);
    if (copy.pixels == MAP_FAILED) {
      fprintf(stderr, "cannot map the frame's buffer\n");
      exit(1);
    }
    copy.size = size;
    copy.format = format;
    copy.width = width;
    copy.height = height;
    copy.stride = stride;
  }
  // Only frames that changed something: a still desktop sends none.
  zwlr_screencopy_frame_v1_copy_with_damage(frame, copy.buffer);
}

static void OnFlags(void* data, struct zwlr_screencopy_frame_v1* frame, uint32_t flags) {
  (void)data;
  (void)frame;
  copy.flags = flags;
}

// The pixel's 0xRRGGBB in the 32-bit formats a wlroots renderer offers.
static uint32_t FirstPixel(void) {
  const uint32_t row = (copy.flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) ? copy.height - 1 : 0;
  const uint32_t v = *(const uint32_t*)((const char*)copy.pixels + (size_t)row * copy.stride);
  if (copy.format == WL_SHM_FORMAT_XBGR8888 || copy.format == WL_SHM_FORMAT_ABGR8888)
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
  return v & 0xFFFFFF;
}

static void OnReady(void* data, struct zwlr_screencopy_frame_v1* frame, uint32_t secHi, uint32_t secLo, uint32_t nsec) {
  (void)data;
  const int64_t presented = (int64_t)(((uint64_t)secHi << 32) | secLo) * 1000000000 + nsec;
  seen[seenCount % kKept].presented = presented;
  seen[seenCount % kKept].rgb = FirstPixel();
  ++seenCount;
  zwlr_screencopy_frame_v1_destroy(frame);
  copy.frame = NULL;
  Capture();
}

static void OnFailed(void* data, struct zwlr_screencopy_frame_v1* frame) {
  (void)data;
  zwlr_screencopy_frame_v1_destroy(frame);
  copy.frame = NULL;
  // The output changing under the copy: ask again, without spinning.
  usleep(1000);
  Capture();
}

static void OnDamage(void* data, struct zwlr_screencopy_frame_v1* frame, uint32_t x, uint32_t y, uint32_t w,
                     uint32_t h) {
  (void)data;
  (void)frame;
  (void)x;
  (void)y;
  (void)w;
  (void)h;
}

static const struct zwlr_screencopy_frame_v1_listener kFrame = {OnBuffer, OnFlags, OnReady, OnFailed, OnDamage};

static void Capture(void) {
  if (!copy.watching || copy.frame != NULL) return;
  copy.frame = zwlr_screencopy_manager_v1_capture_output_region(manager, 0, output, copy.x, copy.y, 1, 1);
  zwlr_screencopy_frame_v1_add_listener(copy.frame, &kFrame, NULL);
}

// A question waiting for its frame.
static struct {
  int open;
  int anyColor;
  uint32_t rgb;
  int64_t since;
  int64_t giveUp;
} query;

static void Answer(void) {
  if (!query.open) return;
  const unsigned first = seenCount > kKept ? seenCount - kKept : 0;
  for (unsigned i = first; i < seenCount; ++i) {
    if (seen[i % kKept].presented >= query.since && (query.anyColor || seen[i % kKept].rgb == query.rgb)) {
      printf("%lld\n", (long long)seen[i % kKept].presented);
      fflush(stdout);
      query.open = 0;
      return;
    }
  }
  if (Now() >= query.giveUp) {
    printf("missed %06X\n", seenCount > 0 ? (unsigned)seen[(seenCount - 1) % kKept].rgb : 0u);
    fflush(stdout);
    query.open = 0;
  }
}

static void Command(const char* line) {
  int x, y;
  unsigned rgb;
  long long since;
  if (sscanf(line, "watch %d %d", &x, &y) == 2) {
    copy.x = x;
    copy.y = y;
    copy.watching = 1;
    Capture();
    printf("ok\n");
  } else if (sscanf(line, "first %x %lld", &rgb, &since) == 2 || sscanf(line, "next %lld", &since) == 1) {
    query.open = 1;
    query.anyColor = line[0] == 'n';
    query.rgb = rgb;
    query.since = since;
    query.giveUp = Now() + 2000000000LL;
    Answer();
    return;
  } else {
    printf("unknown: %s\n", line);
  }
  fflush(stdout);
}

int main(void) {
  struct wl_display* display = wl_display_connect(NULL);
  if (display == NULL) {
    fprintf(stderr, "no Wayland display\n");
    return 1;
  }
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, NULL);
  wl_display_roundtrip(display);
  if (manager == NULL || shm == NULL || output == NULL) {
    fprintf(stderr, "the compositor offers no screencopy of version 2, no shared memory or no output\n");
    return 1;
  }
  printf("ready\n");
  fflush(stdout);

  char line[256];
  size_t length = 0;
  for (;;) {
    while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
    wl_display_flush(display);
    struct pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {0, POLLIN, 0}};
    if (poll(fds, 2, query.open ? 5 : 100) < 0) {
      wl_display_cancel_read(display);
      continue;
    }
    if (fds[0].revents & POLLIN) {
      if (wl_display_read_events(display) < 0) {
        fprintf(stderr, "the compositor went away\n");
        return 1;
      }
    } else {
      wl_display_cancel_read(display);
    }
    if (wl_display_dispatch_pending(display) < 0) {
      fprintf(stderr, "the compositor went away\n");
      return 1;
    }
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      char c;
      if (read(0, &c, 1) != 1) break;
      if (c == '\n') {
        line[length] = '\0';
        Command(line);
        length = 0;
      } else if (length + 1 < sizeof line) {
        line[length++] = c;
      }
    }
    Answer();
  }
  wl_display_disconnect(display);
  return 0;
}
