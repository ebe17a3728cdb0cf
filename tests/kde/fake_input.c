// The pointer and keyboard of a headless KWin, which has none of its own:
// made through KWin's fake-input protocol and driven by lines on stdin.
//   move X Y              the pointer to (X, Y) in the layout's logical
//                         pixels, fractions allowed
//   press B / release B   button B: left, right
//   key CODE              a key (a Linux key code) pressed and released
//   down CODE / up CODE   a key held or let go (Shift)
// Each command is answered with "ok" once the compositor has it. KWin takes
// the requests only from a program its .desktop file names.
#include <linux/input-event-codes.h>
#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

#include "fake-input-client-protocol.h"

static struct org_kde_kwin_fake_input* input;

static void Global(void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  (void)data;
  if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
    input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
  }
}

static void GlobalRemove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}

static const struct wl_registry_listener kRegistry = {Global, GlobalRemove};

int main(void) {
  struct wl_display* display = wl_display_connect(NULL);
  if (display == NULL) {
    fprintf(stderr, "no Wayland display\n");
    return 1;
  }
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, NULL);
  wl_display_roundtrip(display);
  if (input == NULL) {
    fprintf(stderr, "the compositor offers no fake input of version 4\n");
    return 1;
  }
  org_kde_kwin_fake_input_authenticate(input, "velorin tests", "drives the desktop in tests");
  wl_display_roundtrip(display);
  printf("ready\n");
  fflush(stdout);

  char line[256];
  while (fgets(line, sizeof line, stdin) != NULL) {
    double x, y;
    unsigned code;
    char button[16];
    if (sscanf(line, "move %lf %lf", &x, &y) == 2) {
      org_kde_kwin_fake_input_pointer_motion_absolute(input, wl_fixed_from_double(x), wl_fixed_from_double(y));
    } else if (sscanf(line, "press %15s", button) == 1 || sscanf(line, "release %15s", button) == 1) {
      const uint32_t b = strcmp(button, "right") == 0 ? BTN_RIGHT : BTN_LEFT;
      org_kde_kwin_fake_input_button(input, b, strncmp(line, "press", 5) == 0 ? WL_POINTER_BUTTON_STATE_PRESSED
                                                                              : WL_POINTER_BUTTON_STATE_RELEASED);
    } else if (sscanf(line, "key %u", &code) == 1) {
      org_kde_kwin_fake_input_keyboard_key(input, code, WL_KEYBOARD_KEY_STATE_PRESSED);
      wl_display_roundtrip(display);
      org_kde_kwin_fake_input_keyboard_key(input, code, WL_KEYBOARD_KEY_STATE_RELEASED);
    } else if (sscanf(line, "down %u", &code) == 1 || sscanf(line, "up %u", &code) == 1) {
      org_kde_kwin_fake_input_keyboard_key(input, code, line[0] == 'd' ? WL_KEYBOARD_KEY_STATE_PRESSED
                                                                        : WL_KEYBOARD_KEY_STATE_RELEASED);
    } else {
      printf("unknown: %s", line);
      fflush(stdout);
      continue;
    }
    if (wl_display_roundtrip(display) < 0) {
      fprintf(stderr, "the compositor went away\n");
      return 1;
    }
    printf("ok\n");
    fflush(stdout);
  }
  org_kde_kwin_fake_input_destroy(input);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
