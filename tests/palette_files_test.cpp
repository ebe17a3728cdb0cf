// Palette files through the system menu: saved as a GIMP palette or CSS
// custom properties, opened from any GIMP palette; a bad file is named with
// its line and changes nothing.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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
  // follows (code page 932); `utf8`, as the user reads it.
  void Save(const fs::path& p, int filterIndex = 1, std::string* message = nullptr, std::string* utf8 = nullptr) {
    vtest::AnswerNextFileDialog(p.string(), filterIndex, nullptr, Then(message, utf8));
    Choose("パレットを保存(&S)...");
  }
  void Open(const fs::path& p, std::string* message = nullptr, std::string* utf8 = nullptr) {
    vtest::AnswerNextFileDialog(p.string(), 1, nullptr, Then(message, utf8));
    Choose("パレットを開く(&O)...");
  }
  static std::function<void()> Then(std::string* message, std::string* utf8) {
    if (message != nullptr) return [message] { vtest::AnswerNextMessageBox(message); };
    if (utf8 != nullptr) return [utf8] { vtest::AnswerNextMessageBoxUtf8(utf8); };
    return {};
  }
  // The names of the folder's entries, sorted.
  static std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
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

// Message texts as the user reads them (UTF-8, whatever the code page the
// tests are compiled for).
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }
const std::string kSaveFailed = Utf8(u8" に保存できませんでした。ファイルは変わりません。\n");
const std::string kOpenFailed = Utf8(u8" を読み込めませんでした。色は変わりません。\n");
const std::string kNotRegular = Utf8(u8"通常のファイルではありません。");
const std::string kOldBytes = "GIMP Palette\n1 2 3 the old file\n";

// A save whose writes fail part way, as on a full disk: the write, or the
// flush to disk, answers an error.
struct FailedWrite {
  const char* what;
  long long afterBytes;  // bytes the disk takes before the write fails; -1: all
  int writeError;
  int syncError;
};

void PrintTo(const FailedWrite& c, std::ostream* os) { *os << c.what; }

class FailedWriteTest : public PaletteFilesTest, public ::testing::WithParamInterface<FailedWrite> {};

TEST_P(FailedWriteTest, KeepsTheOldFileByteForByteAndSaysWhy) {
  const FailedWrite& c = GetParam();
  const int error = c.syncError != 0 ? c.syncError : c.writeError;
  WriteFile(dir / "old.gpl", kOldBytes);
  vtest::FailFileWrites(c.afterBytes, c.writeError, c.syncError);
  std::string message;
  Save(dir / "old.gpl", 1, nullptr, &message);
  EXPECT_EQ(ReadFile(dir / "old.gpl"), kOldBytes);
  EXPECT_EQ(message, (dir / "old.gpl").string() + kSaveFailed + std::strerror(error));
  // A new file: none appears, and no temporary file stays behind.
  message.clear();
  Save(dir / "new.css", 2, nullptr, &message);
  EXPECT_EQ(message, (dir / "new.css").string() + kSaveFailed + std::strerror(error));
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"old.gpl"});
}

INSTANTIATE_TEST_SUITE_P(
    Disk, FailedWriteTest,
    ::testing::Values(FailedWrite{"full before the first byte", 0, ENOSPC, 0},
                      FailedWrite{"full after a few bytes", 20, ENOSPC, 0},
                      FailedWrite{"quota reached at the last byte", 33, EDQUOT, 0},
                      FailedWrite{"device error mid-file", 40, EIO, 0},
                      FailedWrite{"flush to disk fails", -1, 0, EIO}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// A real disk of its own: a tmpfs, filled, then made read-only.
class SmallDiskTest : public PaletteFilesTest {
 protected:
  void SetUp() override {
    PaletteFilesTest::SetUp();
    disk = dir / "disk";
    fs::create_directory(disk);
    if (mount("velorin-test", disk.c_str(), "tmpfs", 0, "size=16k,mode=0755") != 0) {
      GTEST_SKIP() << "no tmpfs can be mounted here (" << std::strerror(errno) << "): needs root";
    }
    mounted = true;
  }
  void TearDown() override {
    if (mounted) umount2(disk.c_str(), MNT_DETACH);
    PaletteFilesTest::TearDown();
  }
  // Writes a file until the disk has no room left.
  void Fill() {
    const int fd = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(512, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    EXPECT_EQ(errno, ENOSPC);
    ::close(fd);
  }
  fs::path disk;
  bool mounted = false;
};

TEST_F(SmallDiskTest, SaveOnAFullOrReadOnlyDiskKeepsTheOldFileAndSaysWhy) {
  WriteFile(disk / "old.gpl", kOldBytes);
  Fill();
  std::string message;
  Save(disk / "old.gpl", 1, nullptr, &message);
  EXPECT_EQ(ReadFile(disk / "old.gpl"), kOldBytes);
  EXPECT_EQ(message, (disk / "old.gpl").string() + kSaveFailed + std::strerror(ENOSPC));
  EXPECT_EQ(Entries(disk), (std::vector<std::string>{"filler", "old.gpl"}));

  ASSERT_EQ(mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
  message.clear();
  Save(disk / "old.gpl", 1, nullptr, &message);
  EXPECT_EQ(ReadFile(disk / "old.gpl"), kOldBytes);
  EXPECT_EQ(message, (disk / "old.gpl").string() + kSaveFailed + std::strerror(EROFS));
}

// Names at the file system's limits, and places no file can be saved to.
TEST_F(PaletteFilesTest, SaveNamesItsReasonOrWorksAtTheLongestName) {
  // 250 characters: the temporary file's name must fit where this one does.
  const fs::path longest = dir / (std::string(246, 'n') + ".gpl");
  WriteFile(longest, kOldBytes);
  std::string message;
  Save(longest, 1, nullptr, &message);
  EXPECT_EQ(message, "");
  EXPECT_EQ(ReadFile(longest), kSavedStartUp);

  const fs::path tooLong = dir / (std::string(256, 'n') + ".gpl");
  Save(tooLong, 1, nullptr, &message);
  EXPECT_EQ(message, tooLong.string() + kSaveFailed + std::strerror(ENAMETOOLONG));

  // Even root may not create a file there.
  Save("/sys/velorin-palette.gpl", 1, nullptr, &message);
  EXPECT_EQ(message, "/sys/velorin-palette.gpl" + kSaveFailed + std::strerror(EACCES));
  EXPECT_FALSE(fs::exists("/sys/velorin-palette.gpl"));

  // A pipe is not replaced by a file.
  ASSERT_EQ(mkfifo((dir / "pipe.gpl").c_str(), 0644), 0);
  Save(dir / "pipe.gpl", 1, nullptr, &message);
  EXPECT_EQ(message, (dir / "pipe.gpl").string() + kSaveFailed + kNotRegular);
  EXPECT_TRUE(fs::is_fifo(dir / "pipe.gpl"));
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{longest.filename().string(), "pipe.gpl"}));
}

TEST_F(PaletteFilesTest, SaveKeepsTheReplacedFilesPermissionsAndLinks) {
  WriteFile(dir / "target.gpl", kOldBytes);
  fs::permissions(dir / "target.gpl", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("target.gpl", dir / "link.gpl");
  Save(dir / "link.gpl");
  EXPECT_TRUE(fs::is_symlink(dir / "link.gpl"));
  EXPECT_EQ(ReadFile(dir / "target.gpl"), kSavedStartUp);
  EXPECT_EQ(fs::status(dir / "target.gpl").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// What is not a palette file, and a palette without colors, each say so.
struct Refusal {
  const char* what;
  std::function<fs::path(const fs::path& dir)> make;
  std::string reason;  // after the file's path
  int error = 0;       // the system's words for it follow, in the locale the test runs in
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.what; }

class OpenRefusalTest : public PaletteFilesTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(OpenRefusalTest, NamesTheFileAndTheReasonAndChangesNoSlot) {
  const fs::path p = GetParam().make(dir);
  const std::vector<ColorSlot> before = Slots();
  std::string message;
  Open(p, nullptr, &message);
  const std::string reason = GetParam().reason + (GetParam().error != 0 ? std::strerror(GetParam().error) : "");
  EXPECT_EQ(message, p.string() + reason);
  EXPECT_EQ(Slots(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenRefusalTest,
    ::testing::Values(
        Refusal{"pipe",
                [](const fs::path& d) {
                  mkfifo((d / "pipe.gpl").c_str(), 0644);
                  return d / "pipe.gpl";
                },
                kOpenFailed + kNotRegular},
        Refusal{"device", [](const fs::path&) { return fs::path("/dev/zero"); }, kOpenFailed + kNotRegular},
        Refusal{"no colors",
                [](const fs::path& d) {
                  WriteFile(d / "empty.gpl", "GIMP Palette\nName: empty\nColumns: 4\n# nothing yet\n");
                  return d / "empty.gpl";
                },
                Utf8(u8": パレットに色がありません。色は変わりません。")},
        Refusal{"missing", [](const fs::path& d) { return d / "gone.gpl"; }, kOpenFailed, ENOENT}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// File names as the file system has them, characters code page 932 lacks
// or shares with another included: opened, saved, and named in messages.
class FileNameTest : public PaletteFilesTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(FileNameTest, ReachesTheFileAndTheMessage) {
  const std::string& name = GetParam();
  WriteFile(dir / (name + ".gpl"), "GIMP Palette\n1 2 3\n4 5\n");
  std::string message;
  Open(dir / (name + ".gpl"), nullptr, &message);
  EXPECT_EQ(message, (dir / name).string() + Utf8(u8".gpl の 3 行目: 赤・緑・青の 3 つの数として読めません。色は変わりません。"));

  Save(dir / name, 2);
  EXPECT_EQ(ReadFile(dir / (name + ".css")).substr(0, 7), ":root {");
  WriteFile(dir / (name + ".gpl"), "GIMP Palette\n1 2 3\n");
  Open(dir / (name + ".gpl"));
  EXPECT_EQ(g_colors[SLOT_PALETTE1], (ColorSlot{1, 2, 3}));
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{name + ".css", name + ".gpl"}));
}

INSTANTIATE_TEST_SUITE_P(Names, FileNameTest,
                         ::testing::Values(Utf8(u8"\u20AC_bad"), Utf8(u8"\u041F\u0430\u043B\u0438\u0442\u0440\u0430"),
                                           Utf8(u8"\U0001F3A8 colors"), Utf8(u8"\u00A5 yen"),
                                           Utf8(u8"\uE000 private"), Utf8(u8"\uE000\uE001 two private")),
                         [](const auto& info) { return "name" + std::to_string(info.index); });

// The slot whose box holds typed text, current and with the focus, takes
// the file's color too: in its box, the bars and the preview.
TEST_F(PaletteFilesTest, OpenWhileABoxHoldsTypedTextSetsThatSlotToo) {
  WriteFile(dir / "web.gpl", "GIMP Palette\n1 1 1\n2 2 2\n3 3 3\n255 255 102\n5 5 5\n6 6 6\n");
  TypeInto(IDC_HEX_TEXT2, "#12AB34");
  ASSERT_EQ(g_colors[SLOT_TEXT2], (ColorSlot{0x12, 0xAB, 0x34}));
  Open(dir / "web.gpl");
  EXPECT_EQ(Slots(), (std::vector<ColorSlot>{{1, 1, 1}, {3, 3, 3}, {5, 5, 5}, {2, 2, 2}, {255, 255, 102}, {6, 6, 6}}));
  EXPECT_EQ(Text(IDC_HEX_TEXT2), "#FFFF66");
  EXPECT_EQ(vtest::ScrollPos(dlg.get(), IDC_SB_RED), 255);
  EXPECT_EQ(vtest::ScrollPos(dlg.get(), IDC_SB_BLUE), 102);
  EXPECT_EQ(Text(IDC_NUM_BLUE), "102");
  EXPECT_LE(NearestTo(IDC_PREVIEW2, RGB(255, 255, 102)), 8) << "sample text in the file's color";
  EXPECT_GT(NearestTo(IDC_PREVIEW2, RGB(0x12, 0xAB, 0x34)), 16);
}

}  // namespace
