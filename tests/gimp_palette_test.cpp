// Palette files against a program nobody here wrote: GIMP reads the palette
// Velorin saves (in batch mode, from a profile of the test's own), and the
// palettes GIMP ships open in Velorin with the colors GIMP reads in them.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "color/gimp_palette.h"
#include "dialog_fixture.h"
#include "platform/data/menu.h"

namespace {

namespace fs = std::filesystem;

const char kShipped[] = "/usr/share/gimp/2.0/palettes";

struct GimpEntry {
  int r, g, b;
  std::string name;
};

// `profile` is a folder in /tmp made anew for each test. It holds GIMP's folders and also the
// script, dump and log of a run, so one remove_all clears them together.
class GimpPaletteTest : public MainDialogTest {
 protected:
  void SetUp() override {
    MainDialogTest::SetUp();
    char pattern[] = "/tmp/velorin-gimp-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    profile = pattern;
    // The save test writes straight into palettes, which therefore has to exist before the test
    // body runs.
    for (const char* sub : {"palettes", "gradients", "brushes", "patterns", "fonts"}) fs::create_directories(profile / sub);
  }
  void TearDown() override {
    fs::remove_all(profile);
    MainDialogTest::TearDown();
  }

  // Picks a system menu item by its exact text, access key included, and passes on its position in
  // the menu. The answer for the file dialog goes in first because choosing the item is what opens
  // the dialog.
  void Choose(const std::string& item, const fs::path& file) {
    vtest::AnswerNextFileDialog(file.string(), 1);
    const std::vector<MenuItem>& items = dlg->GetSystemMenu(FALSE)->Items();
    for (size_t k = 0; k < items.size(); ++k) {
      if (items[k].text == item) {
        vtest::ChooseFromSystemMenu(dlg.get(), int(k));
        return;
      }
    }
    ADD_FAILURE() << "no system menu item " << item;
  }

  // The palette GIMP knows by `name`, as GIMP itself reads it: every entry's
  // color and name. Empty with a failure when GIMP does not answer.
  std::vector<GimpEntry> ReadInGimp(const std::string& name) {
    const fs::path out = profile / "dump.txt", script = profile / "dump.scm", log = profile / "gimp.log";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the shell feeds it to GIMP. Each entry becomes one line, channels parted by spaces
    // and a tab before the name. `name` goes into Scheme string literals unescaped and must hold
    // no quote or backslash.
    std::ofstream(script) << "(let* ((port (open-output-file \"" << out.string() << "\"))"
                          << "       (n (car (gimp-palette-get-colors \"" << name << "\"))))"
                          << "  (let loop ((i 0))"
                          << "    (if (< i n)"
                          << "      (let ((c (car (gimp-palette-entry-get-color \"" << name << "\" i))))"
                          << "        (display (car c) port) (display \" \" port)"
                          << "        (display (cadr c) port) (display \" \" port)"
                          << "        (display (caddr c) port) (display \"\\t\" port)"
                          << "        (display (car (gimp-palette-entry-get-name \"" << name << "\" i)) port)"
                          << "        (newline port)"
                          << "        (loop (+ i 1)))))"
                          << "  (close-output-port port))\n(gimp-quit 0)\n";
    // GIMP2_DIRECTORY and HOME both point at the profile, which keeps the user's own GIMP settings
    // out of the result. GIMP runs without a window (-i) or fonts (-f) and takes its commands from
    // standard input (-b -); timeout ends it after 120 seconds if it hangs.
    const std::string command = "GIMP2_DIRECTORY='" + profile.string() + "' HOME='" + profile.string() +
                                "' timeout 120 gimp -i -f -b - < '" + script.string() + "' > '" + log.string() +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(out);
    std::vector<GimpEntry> entries;
    std::string line;
    while (std::getline(in, line)) {
      GimpEntry e;
      // Numbers are read only from the part before the tab, so a name may hold spaces and digits:
      // "0 128 255", a tab and "Blue 2" give 0, 128, 255 and "Blue 2".
      std::istringstream fields(line.substr(0, line.find('\t')));
      fields >> e.r >> e.g >> e.b;
      e.name = line.find('\t') == std::string::npos ? "" : line.substr(line.find('\t') + 1);
      entries.push_back(e);
    }
    if (entries.empty()) {
      std::ifstream l(log);
      std::stringstream s;
      s << l.rdbuf();
      ADD_FAILURE() << "GIMP read nothing of \"" << name << "\" (status " << status << "):\n" << s.str();
    }
    return entries;
  }

  fs::path profile;
};

TEST_F(GimpPaletteTest, GimpReadsTheSavedPalette) {
  const ColorSlot colors[SLOT_COUNT] = {{250, 240, 230}, {0, 128, 255}, {241, 0, 0}, {1, 2, 3}, {200, 100, 50}, {0, 0, 0}};
  std::copy(std::begin(colors), std::end(colors), std::begin(g_colors));
  // The name is given without an extension and the saved file must end in .gpl. It lands in the
  // profile's palettes folder, where GIMP finds it when it starts.
  Choose("パレットを保存(&S)...", profile / "palettes" / "velorin");
  ASSERT_TRUE(fs::exists(profile / "palettes" / "velorin.gpl"));

  const std::vector<GimpEntry> read = ReadInGimp("Velorin");
  // UTF-8, as the file is, whatever the program's code page.
  const char8_t* const names[] = {u8"パレット1", u8"テキスト1", u8"パレット2", u8"テキスト2", u8"パレット3", u8"テキスト3"};
  ASSERT_EQ(read.size(), 6u);
  for (int k = 0; k < SLOT_COUNT; ++k) {
    // Entry k of the file belongs to slot kPaletteSlotOrder[k], so the expected color goes through
    // that table while the names are already in file order.
    const ColorSlot& c = colors[kPaletteSlotOrder[k]];
    SCOPED_TRACE(k);
    EXPECT_EQ(read[k].r, c.red);
    EXPECT_EQ(read[k].g, c.green);
    EXPECT_EQ(read[k].b, c.blue);
    EXPECT_EQ(read[k].name, reinterpret_cast<const char*>(names[k]));
  }
}

// GIMP's own palettes, of several layouts (aligned columns, long names,
// hundreds of colors), give the slots the first six colors GIMP reads in them.
TEST_F(GimpPaletteTest, ShippedPalettesOpenWithGimpsColors) {
  struct Shipped {
    const char* file;
    const char* name;
  };
  for (const Shipped& s : {Shipped{"Tango.gpl", "Tango Icon Theme"}, Shipped{"Named_Colors.gpl", "Named Colors"},
                           Shipped{"Visibone.gpl", "Visibone"}, Shipped{"Ega.gpl", "Ega"}}) {
    SCOPED_TRACE(s.file);
    const fs::path file = fs::path(kShipped) / s.file;
    ASSERT_TRUE(fs::exists(file)) << "gimp-data is not installed";
    const std::vector<GimpEntry> read = ReadInGimp(s.name);
    ASSERT_GE(read.size(), 6u);
    // Reset before each palette, so the colors compared below cannot be left over from the one
    // before.
    ResetColorSlots();
    Choose("パレットを開く(&O)...", file);
    for (int k = 0; k < SLOT_COUNT; ++k) {
      const ColorSlot& c = g_colors[kPaletteSlotOrder[k]];
      EXPECT_EQ((std::vector<int>{c.red, c.green, c.blue}), (std::vector<int>{read[k].r, read[k].g, read[k].b}))
          << "entry " << k << " (" << read[k].name << ")";
    }
  }
}

}  // namespace
