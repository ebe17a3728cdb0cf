/*
 * Reads GIMP palette text into entries, places entries in the color slots, and writes the slots
 * out as a palette or as CSS. The reader takes the bytes line by line and stops at the first
 * faulty line, dropping the colors read so far. The written palette puts a slot's name after each
 * color, which is what AssignPaletteToSlots matches when such a file is read again.
 */
#include "color/gimp_palette.h"

#include <algorithm>

#include "color/hex_notation.h"


namespace {

// Lines are split at '\n' alone, so counting '\r' as blank is what removes Windows line ends.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

bool StartsWith(std::string_view t, std::string_view prefix) { return t.substr(0, prefix.size()) == prefix; }

// One channel: decimal digits up to the next white space. False for
// anything else; a value above 255 (however long) comes back as 256.
bool ReadChannel(std::string_view* rest, int* value) {
  std::string_view& t = *rest;
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  size_t i = 0;
  bool negative = false;
  // A sign is read rather than refused, so "-5" becomes -1 and the caller reports ChannelOutside,
  // not BadLine; "-0" is 0.
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  const size_t digits = i;
  int v = 0;
  // The cap holds v at 256 once reached, so no run of digits can overflow: "999" goes 9, 99, 256.
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) v = std::min(256, v * 10 + (t[i] - '0'));
  if (i == digits || (i < t.size() && !IsBlank(t[i]))) return false;
  *value = negative && v != 0 ? -1 : v;
  t.remove_prefix(i);
  return true;
}

}  // namespace

PaletteReadResult ReadGimpPalette(std::string_view content) {
  PaletteReadResult result;
  int line = 0;
  size_t pos = 0;
  // With <= even empty content gets a first line, and is refused as NotPalette.
  while (pos <= content.size()) {
    size_t end = content.find('\n', pos);
    if (end == std::string_view::npos) end = content.size();
    std::string_view text = content.substr(pos, end - pos);
    const bool last = end == content.size();
    pos = end + 1;
    ++line;
    if (line == 1) {
      if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
      if (!StartsWith(text, "GIMP Palette")) {
        result.error = PaletteError::NotPalette;
        result.line = 1;
        result.entries.clear();
        return result;
      }
      if (last) break;
      continue;
    }
    const std::string_view t = Trim(text);
    // Only a leading '#' makes a comment; in "1 2 3 # x" it belongs to the name, "# x".
    if (t.empty() || t.front() == '#') {
      if (last) break;
      continue;
    }
    if (StartsWith(t, "Name:")) {
      result.name = std::string(Trim(t.substr(5)));
    } else if (StartsWith(t, "Columns:")) {
      // Only a display hint; GIMP ignores a bad one too.
    } else {
      PaletteEntry entry;
      std::string_view rest = t;
      int* channels[3] = {&entry.red, &entry.green, &entry.blue};
      for (int* c : channels) {
        if (!ReadChannel(&rest, c)) {
          result.error = PaletteError::BadLine;
          result.line = line;
          result.entries.clear();
          return result;
        }
        if (*c < 0 || *c > 255) {
          result.error = PaletteError::ChannelOutside;
          result.line = line;
          result.entries.clear();
          return result;
        }
      }
      entry.name = std::string(Trim(rest));
      result.entries.push_back(std::move(entry));
    }
    if (last) break;
  }
  return result;
}

int AssignPaletteToSlots(const std::vector<PaletteEntry>& entries, const char* const slotNames[SLOT_COUNT],
                         ColorSlot slots[SLOT_COUNT]) {
  bool given[SLOT_COUNT] = {};
  int count = 0;
  for (const PaletteEntry& e : entries) {
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
      // A slot already given is passed over, so the first entry of a name wins and a repeated one
      // cannot overwrite it.
      if (!given[slot] && e.name == slotNames[slot]) {
        slots[slot] = {e.red, e.green, e.blue};
        given[slot] = true;
        ++count;
        break;
      }
    }
  }
  // A single match by name rules out filling by order; entries that matched nothing are then
  // ignored.
  if (count > 0) return count;
  for (size_t k = 0; k < entries.size() && k < SLOT_COUNT; ++k) {
    slots[kPaletteSlotOrder[k]] = {entries[k].red, entries[k].green, entries[k].blue};
    ++count;
  }
  return count;
}

std::string WriteGimpPalette(std::string_view paletteName, const ColorSlot slots[SLOT_COUNT],
                             const char* const slotNames[SLOT_COUNT]) {
  std::string out = "GIMP Palette\nName: ";
  out += paletteName;
  out += "\nColumns: 2\n#\n";
  for (int slot : kPaletteSlotOrder) {
    const ColorSlot& c = slots[slot];
    out += std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue) + "\t";
    out += slotNames[slot];
    out += '\n';
  }
  return out;
}

std::string WriteCssProperties(const ColorSlot slots[SLOT_COUNT]) {
  std::string out = ":root {\n";
  for (int palette = 0; palette < 3; ++palette) {
    for (int text = 0; text < 2; ++text) {
      // Backgrounds stand at indexes 0..2 and texts at 3..5: palette 1 with text 1 is index 4,
      // written as --palette2-text.
      const ColorSlot& c = slots[palette + 3 * text];
      out += "  --palette" + std::to_string(palette + 1) + (text ? "-text: " : "-bg: ");
      out += HexColorText(c.red, c.green, c.blue) + ";\n";
    }
  }
  out += "}\n";
  return out;
}
