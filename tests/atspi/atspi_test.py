#!/usr/bin/python3
"""The built program as a screen reader sees it.

Runs the program on an Xvfb of its own with openbox, a private D-Bus session
bus and at-spi2-core's accessibility bus launcher (which starts the bus and
its registry), with the toolkit's bridge switched on, and reads it with
pyatspi as Orca would: the roles and names of the tree, a scroll bar's value
after a key press, a preview's description after 調整, the events a screen
reader hears, the capture window, menus opened from the keyboard and items
chosen through their accessibility action, a palette opened while a hex box
holds typed text, and the font dialog's names in English and in a Japanese
session.

    /usr/bin/python3 atspi_test.py PATH_TO_VELORIN
"""
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

EXE = None
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def read_line(fd, what, timeout=30):
    """A line from a pipe a child writes to, or a failure after timeout."""
    deadline = time.monotonic() + timeout
    data = b""
    os.set_blocking(fd, False)
    while not data.endswith(b"\n"):
        if time.monotonic() > deadline:
            raise RuntimeError(f"{what} did not answer")
        try:
            chunk = os.read(fd, 256)
        except BlockingIOError:
            time.sleep(0.05)
            continue
        if not chunk:
            raise RuntimeError(f"{what} ended")
        data += chunk
    os.close(fd)
    return data.decode().strip()


def eventually(fn, what, timeout=20):
    """fn's first true result, retried while the program catches up."""
    deadline = time.monotonic() + timeout
    while True:
        result = fn()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out: {what}")
        time.sleep(0.1)


class Session:
    """Xvfb, openbox, a session bus, the accessibility bus and the program;
    each started in a process group of its own and ended with it."""

    def __init__(self):
        self.procs = []
        self.runtime = tempfile.TemporaryDirectory(prefix="velorin-atspi-")
        self.env = {k: v for k, v in os.environ.items() if not k.startswith(("AT_SPI", "DBUS_", "WAYLAND"))}
        self.env["XDG_RUNTIME_DIR"] = self.runtime.name
        self.env["HOME"] = self.runtime.name

    def spawn(self, argv, **kw):
        p = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL, process_group=0, **kw)
        self.procs.append(p)
        return p

    def start(self):
        r, w = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"],
                   pass_fds=(w,), stderr=subprocess.DEVNULL)
        os.close(w)
        self.env["DISPLAY"] = ":" + read_line(r, "Xvfb")
        r, w = os.pipe()
        self.spawn(["dbus-daemon", "--session", "--nofork", f"--print-address={w}"], pass_fds=(w,),
                   stderr=subprocess.DEVNULL)
        os.close(w)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = read_line(r, "dbus-daemon")
        self.spawn(["openbox"], stderr=subprocess.DEVNULL)
        eventually(lambda: b"window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env, capture_output=True).stdout,
            "the window manager")
        self.spawn([LAUNCHER, "--launch-immediately", "--a11y=1"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
        # The launcher answers on the session bus once its bus runs.
        eventually(lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True).returncode == 0,
            "the accessibility bus")

    def start_program(self, lang="C.UTF-8"):
        env = dict(self.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb", LANG=lang, LC_ALL="")
        self.program = subprocess.Popen([EXE], env=env, stdin=subprocess.DEVNULL, process_group=0)
        self.procs.append(self.program)

    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "50", *keys], env=self.env, check=True)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "50", text], env=self.env, check=True)

    def x(self, *argv):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True).stdout

    def open_menus(self):
        """How many popup menus the program shows: its windows the window
        manager does not manage (Qt 6.4 marks them as normal windows), other
        than tooltips."""
        shown = 0
        for window in re.findall(r"^\s+(0x[0-9a-f]+)", self.x("xwininfo", "-root", "-children"), re.M):
            info = self.x("xwininfo", "-id", window)
            if "IsViewable" not in info or "Override Redirect State: yes" not in info:
                continue
            props = self.x("xprop", "-id", window, "WM_CLASS", "_NET_WM_WINDOW_TYPE")
            if '"velorin"' in props and "_NET_WM_WINDOW_TYPE_TOOLTIP" not in props:
                shown += 1
        return shown

    def clipboard(self):
        return self.x("xclip", "-o", "-selection", "clipboard")

    def stop(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for p in reversed(self.procs):
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
        self.runtime.cleanup()


def walk(acc):
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


class AtspiTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = Session()
        try:
            cls.session.start()
            # libatspi finds the accessibility bus through the session bus
            # named here, so pyatspi is loaded only now.
            os.environ.update({k: cls.session.env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")})
            global pyatspi, GLib
            import pyatspi
            from gi.repository import GLib
            cls.heard = []
            cls.focused_items = []
            pyatspi.Registry.registerEventListener(
                cls.hear, "object:property-change:accessible-value", "object:property-change:accessible-description",
                "object:property-change:accessible-name", "object:state-changed:focused")
            # Listening before the program starts: it learns of the
            # listeners from the registry as it registers.
            cls.launch("C.UTF-8")
        except BaseException:
            cls.session.stop()
            raise

    @classmethod
    def launch(cls, lang):
        cls.session.start_program(lang)
        cls.app = eventually(cls.find_app, "the program on the accessibility bus")
        cls.dialog = eventually(lambda: cls.find_window("Velorin"), "the main window")
        cls.activate()

    @classmethod
    def activate(cls):
        """Keys go to the active window, as they would for the user."""
        def active():
            subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Velorin$", "windowactivate"],
                           env=cls.session.env, timeout=30, capture_output=True)
            time.sleep(0.2)
            return cls.dialog.getState().contains(pyatspi.STATE_ACTIVE)

        eventually(active, "the main window active")

    @classmethod
    def tearDownClass(cls):
        cls.session.stop()

    @classmethod
    def hear(cls, event):
        try:
            if event.type.startswith("object:state-changed:focused"):
                # A menu is met only through its items' focus.
                if event.detail1 and event.source.getRoleName() == "menu item":
                    cls.focused_items.append(event.source)
                return
            cls.heard.append((event.type, event.source.name, event.source.getRoleName()))
        except Exception:  # the source may be gone already
            pass

    def pump(self, until, what, timeout=10):
        """Runs the event loop until `until()` holds, so events arrive."""
        deadline = time.monotonic() + timeout
        while not until():
            if time.monotonic() > deadline:
                self.fail(f"timed out: {what}; heard {self.heard}")
            GLib.timeout_add(100, lambda: pyatspi.Registry.stop() or False)
            pyatspi.Registry.start()

    @classmethod
    def find_app(cls):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == cls.session.program.pid:
                return app
        return None

    @classmethod
    def find_window(cls, name):
        for i in range(cls.app.childCount):
            w = cls.app.getChildAtIndex(i)
            if w is not None and w.name == name:
                return w
        return None

    def controls(self, role, root=None):
        return [a for a in walk(root or self.dialog) if a.getRoleName() == role]

    def named(self, role, name, root=None):
        found = [a for a in self.controls(role, root) if a.name == name]
        self.assertEqual(len(found), 1, f"one {role} named {name!r}: {[a.name for a in self.controls(role, root)]}")
        return found[0]

    def focus(self, acc):
        acc.queryComponent().grabFocus()
        eventually(lambda: acc.getState().contains(pyatspi.STATE_FOCUSED), f"focus on {acc.name}")

    def preview_description(self, palette):
        hexes = {a.name: a.queryText().getText(0, -1) for a in self.controls("text")}
        label = self.controls("label")
        contrast = [a.name for a in label if ":1 " in a.name]
        self.assertEqual(len(contrast), 3, contrast)
        return (f"背景 {hexes[f'パレット{palette}']}、文字 {hexes[f'テキスト{palette}']}、"
                f"{contrast[palette - 1]}")

    def test_1_tree_names_every_control(self):
        expected = {
            "text": [f"パレット{i}" for i in (1, 2, 3)] + [f"テキスト{i}" for i in (1, 2, 3)],
            "slider": ["Red", "Green", "Blue", "Hue", "Sat", "Val"],
            "image": [f"ビュー {i}" for i in (1, 2, 3)] + [f"{c} のグラデーション" for c in
                                                    ("Red", "Green", "Blue", "Hue", "Sat", "Val")]
            + [f"{c} の合否" for c in ("Red", "Green", "Blue", "Hue", "Sat", "Val")],
            "radio button": [f"パレット{i}" for i in (1, 2, 3)] + [f"テキスト{i}" for i in (1, 2, 3)]
            + ["通常", "P型 (1型)", "D型 (2型)", "T型 (3型)", "全員"],
        }
        for role, names in expected.items():
            self.assertEqual(sorted(a.name for a in self.controls(role)), sorted(names), role)
        self.assertEqual(self.named("text", "テキスト2").queryText().getText(0, -1), "#FF0000")
        val = self.named("slider", "Val").queryValue()
        self.assertEqual((val.minimumValue, val.maximumValue, val.currentValue), (0, 255, 255))
        # White behind black text: every position of the red bar passes AAA.
        self.assertEqual(self.named("image", "Red の合否").description, "AA 0～255、AAA 0～255")
        adjust = self.controls("push button")
        descriptions = [a.description for a in adjust if a.name == "調整"]
        self.assertEqual(descriptions, [f"パレット{i} の文字色を AA に調整" for i in (1, 2, 3)])
        labels = [a.name for a in self.controls("label")]
        for text in ("21.00:1 AAA", "2.14:1 不可", "Red", "Val", "255"):
            self.assertIn(text, labels)
        self.assertEqual(self.named("image", "ビュー 1").description, "背景 #FFFFFF、文字 #000000、21.00:1 AAA")
        self.assertEqual(self.named("image", "ビュー 2").description, self.preview_description(2))

    def test_2_bar_key_changes_value_and_is_heard(self):
        bar = self.named("slider", "Val")
        self.focus(bar)
        before = bar.queryValue().currentValue
        self.heard.clear()
        self.session.key("Left")
        self.pump(lambda: bar.queryValue().currentValue == before - 1, "the value bar one step down")
        self.assertTrue(bar.getState().contains(pyatspi.STATE_FOCUSED), "the bar keeps the focus")
        self.pump(lambda: ("object:property-change:accessible-value", "Val", "slider") in self.heard,
                  "the value change announced")
        self.assertEqual(self.named("text", "パレット1").queryText().getText(0, -1), "#FEFEFE")
        self.assertEqual(self.named("image", "ビュー 1").description, self.preview_description(1))
        self.assertIn("20.", self.named("image", "ビュー 1").description)
        # A value the screen reader sets is a drag of the thumb to it.
        green = self.named("slider", "Green")
        green.queryValue().currentValue = 100
        eventually(lambda: self.named("text", "パレット1").queryText().getText(0, -1) == "#FE64FE",
                   "green set to 100")

    def test_3_preview_description_follows_typing_and_adjust(self):
        box = self.named("text", "テキスト2")
        self.focus(box)
        self.session.key("ctrl+a")
        self.session.type("#606060")
        eventually(lambda: "#606060" in self.named("image", "ビュー 2").description, "the typed color described")
        self.assertEqual(self.named("image", "ビュー 2").description, self.preview_description(2))
        self.assertIn("不可", self.named("image", "ビュー 2").description)

        self.heard.clear()
        adjust = [a for a in self.controls("push button") if a.description.startswith("パレット2 ")][0]
        adjust.queryAction().doAction(0)
        self.pump(lambda: "不可" not in self.named("image", "ビュー 2").description, "調整 described")
        self.assertEqual(self.named("image", "ビュー 2").description, self.preview_description(2))
        self.assertNotEqual(box.queryText().getText(0, -1), "#606060")
        self.pump(lambda: ("object:property-change:accessible-description", "ビュー 2", "image") in self.heard,
                  "the new description announced")
        # Text a screen reader (or dictation) sets counts as typing.
        self.named("text", "テキスト3").queryEditableText().setTextContents("#1E90C8")
        eventually(lambda: "文字 #1E90C8" in self.named("image", "ビュー 3").description, "the set text described")
        contrast = self.preview_description(2).rsplit("、", 1)[1]
        self.pump(lambda: ("object:property-change:accessible-name", contrast, "label") in self.heard,
                  "the contrast label's new text announced")

    def test_3b_everyone_reads_each_vision_in_the_labels(self):
        # 全員 is reached and chosen as any radio button is, from the
        # keyboard; each contrast label then names the four visions with
        # their verdicts.
        self.activate()
        everyone = self.named("radio button", "全員")
        self.focus(everyone)
        self.session.key("space")
        self.pump(lambda: everyone.getState().contains(pyatspi.STATE_CHECKED), "全員 checked")
        labels = [a for a in self.controls("label") if ":1 " in a.name]
        self.assertEqual(len(labels), 3)
        for label in labels:
            self.pump(lambda: label.description.count(":1 ") == 4, f"four verdicts for {label.name}")
            self.assertRegex(label.description,
                             r"^通常 \d+\.\d\d:1 \S+、P型 \d+\.\d\d:1 \S+、D型 \d+\.\d\d:1 \S+、T型 \d+\.\d\d:1 \S+$")
        # Back to 通常 through the radio button's own action, as a screen
        # reader chooses it (a toggle, which raises no click).
        self.named("radio button", "通常").queryAction().doAction(0)
        self.pump(lambda: all(a.description == "" for a in labels), "通常 again: no tip")

    def test_4_capture_window_reads_color_and_position(self):
        button = [a for a in self.controls("push button") if a.name == "画面の色"][0]
        button.queryAction().doAction(0)
        capture = eventually(lambda: self.find_window("画面の色"), "the capture window")
        texts = eventually(lambda: [a.name for a in self.controls("label", capture) if a.name.startswith("#")],
                           "the capture window's hex text")
        self.assertRegex(texts[0], r"^#[0-9A-F]{6}$")
        labels = [a.name for a in self.controls("label", capture)]
        self.assertIn("x", labels)
        self.assertIn("y", labels)
        self.assertTrue(any(t.isdigit() for t in labels), labels)
        self.session.key("Escape")
        eventually(lambda: self.find_window("画面の色") is None, "the capture window closed")

    def menus_settle_at(self, count, what):
        """The number of open menus reaches `count` and stays there."""
        eventually(lambda: self.session.open_menus() == count, what)
        time.sleep(0.5)
        self.assertEqual(self.session.open_menus(), count, what)

    def test_4a_menu_key_opens_one_menu(self):
        self.activate()
        copy = [a for a in self.controls("push button") if a.name == "コピー"][0]
        radio = self.named("radio button", "パレット1")
        for control in (copy, radio):
            for key in ("Menu", "shift+F10"):
                with self.subTest(control=control.name, key=key):
                    self.focus(control)
                    self.session.key(key)
                    self.menus_settle_at(1, f"one menu after {key} on {control.name}")
                    self.session.key("Escape")
                    self.menus_settle_at(0, "no menu after Esc")

    def test_4b_menu_item_activated_by_its_action(self):
        # As voice control does: the item's own action, no click, no key.
        self.activate()
        copy = [a for a in self.controls("push button") if a.name == "コピー"][0]
        self.focus(copy)
        self.session.key("shift+F10")
        self.menus_settle_at(1, "the copy menu open")
        self.focused_items.clear()
        self.session.key("Down")
        self.pump(lambda: self.focused_items, "a menu item focused")
        item = self.focused_items[-1]
        name = item.name
        item.queryAction().doAction(0)
        self.menus_settle_at(0, "the menu closed by the item's action")
        eventually(lambda: self.session.clipboard() == name, f"{name!r} copied")

    def test_5_esc_ends_the_program_cleanly(self):
        # With the bridge on, the program still ends with status 0 (and, in a
        # sanitizer build, without a leak report).
        self.activate()
        self.session.key("Escape")
        self.assertEqual(self.session.program.wait(timeout=60), 0)

    def test_6_font_dialog_names_its_lists_and_sample(self):
        # The dialog speaks the desktop's language, its names too.
        cases = [("C.UTF-8", ["Font", "Font style", "Size"], "Sample"),
                 ("ja_JP.UTF-8", ["フォント名", "スタイル", "サイズ"], "サンプル")]
        for lang, lists, sample in cases:
            with self.subTest(lang=lang):
                if self.session.program.poll() is None:
                    self.session.program.terminate()
                    self.session.program.wait(timeout=60)
                self.launch(lang)
                button = [a for a in self.controls("push button") if a.name == "フォント"][0]
                button.queryAction().doAction(0)

                def font_lists(root):
                    # Not the lists that drop down from its combo boxes.
                    return [a for a in self.controls("list", root) if a.parent.getRoleName() != "combo box"]

                def font_dialog():
                    for i in range(self.app.childCount):
                        w = self.app.getChildAtIndex(i)
                        if w is not None and w.name not in ("", "Velorin") and font_lists(w):
                            return w
                    return None

                fonts = eventually(font_dialog, "the font dialog")
                self.assertEqual([a.name for a in font_lists(fonts)], lists)
                self.named("text", sample, fonts)
                self.session.key("Escape")
                eventually(lambda: font_dialog() is None, "the font dialog closed")
                self.activate()
                self.session.key("Escape")
                self.assertEqual(self.session.program.wait(timeout=60), 0)

    def test_7_palette_opened_mid_typing_sets_the_typed_slot(self):
        # Last, on a program of its own: after the file dialog the toolkit
        # now and then keeps the main window inactive although the window
        # manager has given it the focus back, and the tests after it could
        # not activate it.
        if self.session.program.poll() is None:
            self.session.program.terminate()
            self.session.program.wait(timeout=60)
        self.launch("C.UTF-8")
        path = os.path.join(self.session.runtime.name, "web.gpl")
        with open(path, "w") as f:
            f.write("GIMP Palette\n1 1 1\n2 2 2\n3 3 3\n255 255 102\n5 5 5\n6 6 6\n")
        self.activate()
        box = self.named("text", "テキスト2")
        self.focus(box)
        self.session.key("ctrl+a")
        self.session.type("#12AB34")
        eventually(lambda: "文字 #12AB34" in self.named("image", "ビュー 2").description, "the typed color shown")
        # A right click on the window's background keeps the focus in the box.
        x, y, w, h = self.dialog.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", str(x + w - 4), str(y + h - 4), "click", "3"], env=self.session.env,
                       check=True)
        self.menus_settle_at(1, "the window's menu")
        self.session.key("o")
        eventually(lambda: any(self.app.getChildAtIndex(i) is not None and self.app.getChildAtIndex(i).name
                               not in ("", "Velorin") for i in range(self.app.childCount)), "the file dialog")
        time.sleep(0.5)
        self.session.type(path)
        self.session.key("Return")
        eventually(lambda: box.queryText().getText(0, -1) == "#FFFF66",
                   "the typed box takes the file's color", timeout=10)
        self.assertEqual(self.named("text", "パレット1").queryText().getText(0, -1), "#010101")
        self.assertIn("文字 #FFFF66", self.named("image", "ビュー 2").description)
        self.session.program.terminate()
        self.session.program.wait(timeout=60)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    EXE = sys.argv.pop(1)
    # pyatspi still calls libatspi's older names.
    warnings.simplefilter("ignore", DeprecationWarning)
    warnings.simplefilter("ignore", ImportWarning)
    unittest.main(verbosity=2)
