// The font dialog opens on the font in use and, confirmed untouched, gives
// it back exactly; in a Japanese session all it says is Japanese. Also run
// under a Japanese locale, where the toolkit lists families by their
// Japanese names.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "platform/dialogs/fontdialog.h"

namespace {

LOGFONT MakeLogFont(const char* face, LONG height, LONG weight, bool italic, bool underline, bool strikeOut) {
  LOGFONT lf;
  std::memset(&lf, 0, sizeof lf);
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfItalic = italic ? 1 : 0;
  lf.lfUnderline = underline ? 1 : 0;
  lf.lfStrikeOut = strikeOut ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

// The fields the program reads: the face, size, weight and slant, the
// effects, and the quality the text is smoothed with.
void ExpectSameFont(const LOGFONT& got, const LOGFONT& want) {
  EXPECT_STREQ(got.lfFaceName, want.lfFaceName);
  EXPECT_EQ(got.lfHeight, want.lfHeight);
  EXPECT_EQ(got.lfWeight, want.lfWeight);
  EXPECT_EQ(got.lfItalic, want.lfItalic);
  EXPECT_EQ(got.lfUnderline, want.lfUnderline);
  EXPECT_EQ(got.lfStrikeOut, want.lfStrikeOut);
  EXPECT_EQ(got.lfQuality, want.lfQuality);
  EXPECT_EQ(got.lfCharSet, want.lfCharSet);
}

// lfItalic of a font in the oblique style, beside 1 for the italic one.
constexpr BYTE kOblique = 2;

LOGFONT WithSlant(LOGFONT lf, BYTE italic) {
  lf.lfItalic = italic;
  return lf;
}

bool IsAscii(const std::string& s) {
  for (unsigned char c : s) {
    if (c >= 0x80) return false;
  }
  return true;
}

bool HasLatinLetter(const std::string& s) {
  for (unsigned char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  }
  return false;
}

class FontDialogTest : public MainDialogTest {
 protected:
  std::vector<Rgb> Preview(int id) const {
    std::vector<Rgb> out;
    const SIZE s = vtest::ClientSize(dlg.get(), id);
    for (int y = 0; y < s.cy; ++y)
      for (int x = 0; x < s.cx; ++x) out.push_back(PixelAt(id, x, y));
    return out;
  }
};

}  // namespace

// A face with one style, a face with four and a face with both an italic and
// an oblique style, each style at a size that is not a whole number of
// points and with the effects in turn.
TEST_F(FontDialogTest, OpensOnTheFontInUseAndGivesItBackUntouched) {
  struct Row {
    const char* name;
    LOGFONT font;
    const char* style;  // as the dialog's style list names it
  };
  const Row rows[] = {
      {"IPAPGothic, 12 px", MakeLogFont("IPAPGothic", -12, FW_NORMAL, false, false, false), "Regular"},
      {"IPAPGothic, 13 px underlined", MakeLogFont("IPAPGothic", -13, FW_NORMAL, false, true, false), "Regular"},
      {"DejaVu Sans Book, 14 px struck out", MakeLogFont("DejaVu Sans", -14, FW_NORMAL, false, false, true), "Book"},
      {"DejaVu Sans Bold, 19 px", MakeLogFont("DejaVu Sans", -19, FW_BOLD, false, false, false), "Bold"},
      {"DejaVu Sans Oblique, 17 px underlined", MakeLogFont("DejaVu Sans", -17, FW_NORMAL, true, true, false),
       "Oblique"},
      {"DejaVu Sans Bold Oblique, 24 px, both effects", MakeLogFont("DejaVu Sans", -24, FW_BOLD, true, true, true),
       "Bold Oblique"},
      {"Sans Serif Normal, 15 px", MakeLogFont("Sans Serif", -15, FW_NORMAL, false, false, false), "Normal"},
      {"Sans Serif Italic, 16 px underlined", MakeLogFont("Sans Serif", -16, FW_NORMAL, true, true, false), "Italic"},
      {"Sans Serif Oblique, 17 px struck out",
       WithSlant(MakeLogFont("Sans Serif", -17, FW_NORMAL, false, false, true), kOblique), "Oblique"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LOGFONT lf = row.font;
    CFontDialog dialog(&lf, CF_SCREENFONTS | CF_EFFECTS, nullptr, nullptr);
    vtest::AcceptNextFontDialogAsOpened();
    ASSERT_EQ(dialog.DoModal(), IDOK);

    const vtest::FontDialogStart start = vtest::LastFontDialogStart();
    EXPECT_EQ(start.listedFamily, vtest::ListedFamily(row.font.lfFaceName));
    EXPECT_EQ(start.style, row.style);
    EXPECT_EQ(start.weight, row.font.lfWeight);
    EXPECT_EQ(start.italic, row.font.lfItalic != 0);
    // The dialog lists whole points (at 96 dpi, 3/4 of a pixel): it opens on
    // the nearest.
    EXPECT_EQ(start.points, (-row.font.lfHeight * 3 + 2) / 4);
    EXPECT_EQ(start.underline, row.font.lfUnderline != 0);
    EXPECT_EQ(start.strikeOut, row.font.lfStrikeOut != 0);
    ExpectSameFont(dialog.m_lf, row.font);
    ExpectSameFont(lf, row.font);
  }
}

// A face whose italic and oblique styles would both be 斜体 in Japanese:
// each keeps a name of its own in the list, comes back from the dialog as
// itself, and opens it again on itself.
TEST_F(FontDialogTest, ItalicAndObliqueStylesKeepApartAndComeBack) {
  struct Row {
    const char* style;  // the face's own name
    BYTE italic;
    const char* japanese;  // as the list shows it in a Japanese session
  };
  const Row rows[] = {{"Normal", 0, "標準"}, {"Italic", 1, "斜体"}, {"Oblique", kOblique, "斜体 (Oblique)"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.style);
    LOGFONT lf = MakeLogFont("DejaVu Serif", -16, FW_NORMAL, false, false, false);
    CFontDialog pick(&lf, CF_SCREENFONTS | CF_EFFECTS, nullptr, nullptr);
    vtest::PickStyleInNextFontDialog("Sans Serif", row.style);
    ASSERT_EQ(pick.DoModal(), IDOK);
    EXPECT_STREQ(lf.lfFaceName, "Sans Serif");
    EXPECT_EQ(lf.lfItalic, row.italic);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);

    const LOGFONT chosen = lf;
    CFontDialog again(&lf, CF_SCREENFONTS | CF_EFFECTS, nullptr, nullptr);
    vtest::AcceptNextFontDialogAsOpened();
    ASSERT_EQ(again.DoModal(), IDOK);
    const vtest::FontDialogStart start = vtest::LastFontDialogStart();
    EXPECT_EQ(start.listedFamily, "Sans Serif");
    EXPECT_EQ(start.style, row.style);
    ExpectSameFont(lf, chosen);

    const std::set<std::string> distinct(start.styles.begin(), start.styles.end());
    EXPECT_EQ(distinct.size(), start.styles.size()) << "two styles shown alike";
    EXPECT_EQ(distinct.count(vtest::JapaneseSession() ? row.japanese : row.style), 1u);
  }
}

// A screen reader names the family, style and size lists and the sample, in
// the desktop's language.
TEST_F(FontDialogTest, NamesItsListsAndSampleForScreenReaders) {
  vtest::AcceptNextFontDialogAsOpened();
  vtest::Click(dlg.get(), IDC_FONT);
  const std::vector<std::string> names = vtest::JapaneseSession()
                                             ? std::vector<std::string>{"フォント名", "スタイル", "サイズ", "サンプル"}
                                             : std::vector<std::string>{"Font", "Font style", "Size", "Sample"};
  EXPECT_EQ(vtest::LastFontDialogStart().accessibleNames, names);
}

// Picking another family keeps the weight and slant, whatever the family
// calls them: IPAPGothic's Regular becomes DejaVu Sans's Book, not its
// first style.
TEST_F(FontDialogTest, AnotherFamilyKeepsTheWeightAndSlant) {
  struct Row {
    const char* name;
    LOGFONT font;
    const char* to;
    int weight;
    bool italic;
  };
  const Row rows[] = {
      {"regular to DejaVu Sans", MakeLogFont("IPAPGothic", -16, FW_NORMAL, false, false, false), "DejaVu Sans", 400,
       false},
      {"bold to DejaVu Serif", MakeLogFont("DejaVu Sans", -16, FW_BOLD, false, false, false), "DejaVu Serif", 700,
       false},
      {"bold oblique to DejaVu Serif", MakeLogFont("DejaVu Sans", -16, FW_BOLD, true, false, false), "DejaVu Serif",
       700, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LOGFONT lf = row.font;
    CFontDialog dialog(&lf, CF_SCREENFONTS | CF_EFFECTS, nullptr, nullptr);
    vtest::PickFamilyInNextFontDialog(row.to);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::string(lf.lfFaceName), vtest::ListedFamily(row.to));
    EXPECT_EQ(lf.lfWeight, row.weight);
    EXPECT_EQ(lf.lfItalic != 0, row.italic);
    EXPECT_EQ(lf.lfHeight, -16);
  }
}

// Through the 書体 button: a bold font chosen once survives OK pressed again
// without a change, and so do the preview and the verdict drawn with it.
TEST_F(FontDialogTest, OkWithoutAChangeKeepsTheSampleFontAndVerdict) {
  const struct {
    const char* family;
    int pixels;
    bool underline;
    bool strikeOut;
    bool bold;
  } choices[] = {{"DejaVu Sans", 19, false, false, true},
                 {"DejaVu Sans", 15, true, true, false},
                 {"IPAPGothic", 21, false, true, false}};
  for (const auto& choice : choices) {
    SCOPED_TRACE(choice.family + std::string(" ") + std::to_string(choice.pixels));
    vtest::AnswerNextFontDialog(choice.family, choice.pixels, choice.underline, choice.strikeOut, CLR_INVALID,
                                choice.bold);
    vtest::Click(dlg.get(), IDC_FONT);
    const LOGFONT chosen = dlg->SampleLogFont();
    ASSERT_EQ(chosen.lfHeight, -choice.pixels);
    ASSERT_EQ(chosen.lfWeight, choice.bold ? FW_BOLD : FW_NORMAL);
    const std::string label = Text(IDC_CONTRAST1);
    const std::vector<Rgb> preview = Preview(IDC_PREVIEW1);

    vtest::AcceptNextFontDialogAsOpened();
    vtest::Click(dlg.get(), IDC_FONT);

    EXPECT_EQ(vtest::LastFontDialogStart().weight, choice.bold ? 700 : 400);
    EXPECT_FALSE(vtest::LastFontDialogStart().italic) << "opened as " << vtest::LastFontDialogStart().style;
    ExpectSameFont(dlg->SampleLogFont(), chosen);
    EXPECT_EQ(Text(IDC_CONTRAST1), label);
    EXPECT_TRUE(Preview(IDC_PREVIEW1) == preview) << "the preview changed";
  }
}

// In a Japanese session every text of the dialog is Japanese, the effects'
// color names included, in the dialog's proportional gothic.
TEST_F(FontDialogTest, SpeaksTheDesktopsLanguage) {
  vtest::AcceptNextFontDialogAsOpened();
  vtest::Click(dlg.get(), IDC_FONT);
  const vtest::FontDialogStart start = vtest::LastFontDialogStart();
  ASSERT_GT(start.texts.size(), 10u) << "labels, buttons, the effects and the color list";
  if (!vtest::JapaneseSession()) {
    for (const std::string& text : start.texts) EXPECT_TRUE(IsAscii(text)) << text;
    return;
  }
  for (const std::string& text : start.texts) {
    // Japanese dialogs say "OK" too.
    if (text == "OK") continue;
    // Access keys stay Latin letters, as in "下線(&U)".
    std::string words = text;
    for (size_t at = words.find('&'); at != std::string::npos && at + 1 < words.size(); at = words.find('&', at)) {
      words.erase(at, 2);
    }
    EXPECT_FALSE(HasLatinLetter(words)) << text;
    EXPECT_FALSE(IsAscii(words)) << text;
  }
  for (const std::string& family : start.fontFamilies) EXPECT_EQ(family, vtest::ListedFamily("IPAPGothic"));
}
