// Palette files through the system menu: saved as a GIMP palette or CSS
// custom properties, opened from any GIMP palette; a bad file is named with
// its line and changes nothing.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "platform/data/menu.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

std::vector<ColorSlot> Slots() { return std::vector<ColorSlot>(std::begin(g_colors), std::end(g_colors)); }

class PaletteFilesTest : public MainDialogTest {
 protected:
  void SetUp() override {
    MainDialogTest::SetUp();
    char pattern[] = "/tmp/velorin-palette-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    fs::remove_all(dir);
    MainDialogTest::TearDown();
  }
  // The system menu's item with this text, as the user chooses it.
  void Choose(const std::string& item) {
    const std::vector<MenuItem>& items = dlg->GetSystemMenu(FALSE)->Items();
    for (size_t k = 0; k < items.size(); ++k) {
      if (items[k].text == item) {
        vtest::ChooseFromSystemMenu(dlg.get(), int(k));
        return;
      }
    }
    ADD_FAILURE() << "no system menu item " << item;
  }
  // `message`, when not null, receives the text of a message box that
  // follows.
  void Save(const fs::path& p, int filterIndex = 1, std::string* message = nullptr) {
    vtest::AnswerNextFileDialog(p.string(), filterIndex, nullptr, Then(message));
    Choose("パレットを保存(&S)...");
  }
  void Open(const fs::path& p, std::string* message = nullptr) {
    vtest::AnswerNextFileDialog(p.string(), 1, nullptr, Then(message));
    Choose("パレットを開く(&O)...");
  }
  static std::function<void()> Then(std::string* message) {
    if (message == nullptr) return {};
    return [message] { vtest::AnswerNextMessageBox(message); };
  }
  fs::path dir;
};

const char kSavedStartUp[] =
    "GIMP Palette\nName: Velorin\nColumns: 2\n#\n"
    "255 255 255\t\xE3\x83\x91\xE3\x83\xAC\xE3\x83\x83\xE3\x83\x88" "1\n"
    "0 0 0\t\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88" "1\n"
    "0 0 255\t\xE3\x83\x91\xE3\x83\xAC\xE3\x83\x83\xE3\x83\x88" "2\n"
    "255 0 0\t\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88" "2\n"
    "0 0 0\t\xE3\x83\x91\xE3\x83\xAC\xE3\x83\x83\xE3\x83\x88" "3\n"
    "255 255 255\t\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88" "3\n";

TEST_F(PaletteFilesTest, SavedPaletteOpensBackIntoEverySlotAndControl) {
  // A typed name without an extension gets the file type's.
  Save(dir / "colors");
  ASSERT_TRUE(fs::exists(dir / "colors.gpl"));
  EXPECT_EQ(ReadFile(dir / "colors.gpl"), kSavedStartUp);

  // Edit every slot away from the file, with palette 3's text current.
  for (int slot = 0; slot < SLOT_COUNT; ++slot) g_colors[slot] = {slot * 10, 100, 200};
  vtest::Click(dlg.get(), IDC_RADIO_TEXT3);
  Open(dir / "colors.gpl");

  std::vector<ColorSlot> expected(std::begin(kInitialColors), std::end(kInitialColors));
  EXPECT_EQ(Slots(), expected);
  EXPECT_EQ(Text(IDC_HEX_PALETTE1), "#FFFFFF");
  EXPECT_EQ(Text(IDC_HEX_PALETTE2), "#0000FF");
  EXPECT_EQ(Text(IDC_HEX_TEXT2), "#FF0000");
  EXPECT_EQ(Text(IDC_HEX_TEXT3), "#FFFFFF");
  // The current slot (palette 3's white text) in the bars and labels.
  EXPECT_EQ(vtest::ScrollPos(dlg.get(), IDC_SB_RED), 255);
  EXPECT_EQ(Text(IDC_NUM_BLUE), "255");
  EXPECT_EQ(PixelAt(IDC_PREVIEW2, 0, 0), (Rgb{0, 0, 255}));
  EXPECT_EQ(PixelAt(IDC_PREVIEW3, 0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(Text(IDC_CONTRAST1).substr(0, 7), "21.00:1");
  EXPECT_EQ(Text(IDC_CONTRAST2).substr(0, 6), "2.14:1");
}

TEST_F(PaletteFilesTest, CssCustomPropertiesAsTheSecondFileType) {
  g_colors[SLOT_PALETTE3] = {241, 0, 0};  // what "#-F0000" typed stores
  Save(dir / "theme", 2);
  EXPECT_EQ(ReadFile(dir / "theme.css"),
            ":root {\n  --palette1-bg: #FFFFFF;\n  --palette1-text: #000000;\n"
            "  --palette2-bg: #0000FF;\n  --palette2-text: #FF0000;\n"
            "  --palette3-bg: #F10000;\n  --palette3-text: #FFFFFF;\n}\n");
  // A name typed with the extension decides over the file type left chosen.
  Save(dir / "Typed.CSS", 1);
  EXPECT_EQ(ReadFile(dir / "Typed.CSS"), ReadFile(dir / "theme.css"));
}

// A save replaces the file whole and leaves nothing else in the folder.
TEST_F(PaletteFilesTest, SaveReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  WriteFile(dir / "old.gpl", std::string(5000, 'x'));
  Save(dir / "old.gpl");
  EXPECT_EQ(ReadFile(dir / "old.gpl"), kSavedStartUp);
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

// A folder nobody may create files in, root included: the failure and its
// reason are shown, and no file appears.
TEST_F(PaletteFilesTest, FailedSaveSaysWhyAndCreatesNothing) {
  std::string message;
  Save("/sys/velorin-palette.gpl", 1, &message);
  EXPECT_NE(message.find("/sys/velorin-palette.gpl に保存できませんでした。"), std::string::npos) << message;
  EXPECT_GT(message.size(), message.find('\n') + 1) << "no reason given: " << message;
  EXPECT_FALSE(fs::exists("/sys/velorin-palette.gpl"));
}

struct BadFile {
  const char* what;
  std::string bytes;
  std::string message;  // after the file's path
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.what; }

class BadPaletteTest : public PaletteFilesTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadPaletteTest, NamesTheFileAndLineAndChangesNoSlot) {
  const fs::path p = dir / "bad.gpl";
  WriteFile(p, GetParam().bytes);
  const std::vector<ColorSlot> before = Slots();
  const std::string hex = Text(IDC_HEX_PALETTE1);
  std::string message;
  Open(p, &message);
  EXPECT_EQ(message, p.string() + GetParam().message);
  EXPECT_EQ(Slots(), before);
  EXPECT_EQ(Text(IDC_HEX_PALETTE1), hex);
}

std::string HugePalette() {
  std::string s = "GIMP Palette\n";
  while (s.size() <= 1024 * 1024) s += "1 2 3 a color with a long name to fill the file quickly\n";
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadPaletteTest,
    ::testing::Values(
        BadFile{"not a palette", "JASC-PAL\n0100\n6\n", " の 1 行目: GIMP パレットのファイルではありません。色は変わりません。"},
        BadFile{"truncated line", "GIMP Palette\n1 2 3 a\n4 5 6 b\n7 8\n",
                " の 4 行目: 赤・緑・青の 3 つの数として読めません。色は変わりません。"},
        BadFile{"channel outside", "GIMP Palette\r\n# c\r\n1 2 300 x\r\n",
                " の 3 行目: 0 から 255 の範囲を超える値があります。色は変わりません。"},
        BadFile{"over a megabyte", HugePalette(), ": 1 MB を超えるファイルは開けません。色は変わりません。"}));

TEST_F(PaletteFilesTest, OpenFillsNamedSlotsOrTheFirstInOrderAndKeepsTheRest) {
  // GIMP's own kind of file: many colors, no slot names.
  std::string many = "GIMP Palette\nName: many\n";
  for (int k = 0; k < 3000; ++k) many += std::to_string(k % 256) + " 1 2\tc" + std::to_string(k) + "\n";
  WriteFile(dir / "many.gpl", many);
  Open(dir / "many.gpl");
  EXPECT_EQ(Slots(), (std::vector<ColorSlot>{{0, 1, 2}, {2, 1, 2}, {4, 1, 2}, {1, 1, 2}, {3, 1, 2}, {5, 1, 2}}));

  // Named lines go to their slots; the others stay.
  WriteFile(dir / "named.gpl",
            "GIMP Palette\n9 9 9 other\n10 20 30 \xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88" "2\n");
  Open(dir / "named.gpl");
  EXPECT_EQ(Slots(), (std::vector<ColorSlot>{{0, 1, 2}, {2, 1, 2}, {4, 1, 2}, {1, 1, 2}, {10, 20, 30}, {5, 1, 2}}));
  EXPECT_EQ(Text(IDC_HEX_TEXT2), "#0A141E");
}

TEST_F(PaletteFilesTest, CancelledDialogsChangeNothing) {
  std::vector<std::string> types;
  vtest::AnswerNextFileDialog("", 1, &types);
  Choose("パレットを保存(&S)...");
  EXPECT_EQ(types, (std::vector<std::string>{"GIMP パレット (*.gpl)", "CSS カスタムプロパティ (*.css)"}));
  EXPECT_TRUE(fs::is_empty(dir));
  const std::vector<ColorSlot> before = Slots();
  vtest::AnswerNextFileDialog("", 1, &types);
  Choose("パレットを開く(&O)...");
  EXPECT_EQ(types.front(), "GIMP パレット (*.gpl)");
  EXPECT_EQ(Slots(), before);
}

}  // namespace
