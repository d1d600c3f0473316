#pragma once
// The settings record and zindral.ini: a colour per colour slot, the template file name and
// whether the window opens wide.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "file/fileerror.h"

#include "parse/catalogue.h"
#include "parse/text.h"

namespace zindral {

struct style {
  Text Color;          // goes unchanged between "[color=" and "]"; empty means no tags
  Text Unused;         // read and written by nothing
  int32_t Reserved = 0;
};

struct inirec {
  std::array<style, kColourSlots> Styles;  // entry k belongs to colour slot k
  Text Template;                           // template file name loaded at start-up
  int32_t Show = 0;                        // 1: the window opens wide
};

// The settings record, filled by LoadSettings at start-up.
extern inirec Settings;

// The window's two outer widths; SaveSettings stores Show=1 for exactly the wide one.
inline constexpr int32_t WideWindowWidth = 815;
inline constexpr int32_t NarrowWindowWidth = 445;

// "In <path> kann nicht geschrieben werden": a FileError of operation Write.
using SettingsWriteError = FileError;

// The folder of the running executable.
std::filesystem::path ExecutableDirectory();
// zindral.ini beside the running executable.
std::filesystem::path SettingsFilePath();

// Fills Settings from the file; a missing or unreadable file, or one past the size limit of
// settings files, gives every default. Throws nothing but std::bad_alloc.
void LoadSettings();
void LoadSettings(const std::filesystem::path& iniFile);
// The same from the file's bytes, for a file that does not come from a path (the web page).
void LoadSettingsFromBytes(std::string_view iniBytes);

// iniBytes with the colours of Settings written in: a slot whose colour differs from what the
// file gives gets its "color" key written (quoted when blanks or quotes at its ends would be
// lost on reading, line breaks and NULs dropped); every other line stays byte for byte, and the
// file keeps its encoding unless a colour does not fit in it.
std::string SaveColoursToBytes(std::string_view iniBytes);

// Writes Options/Template and Options/Show ("1" when windowWidth is 815, else "0"). A template
// name that StorableInSettings refuses is not written: the file keeps the name it has.
// Throws SettingsWriteError and leaves the file as it was when it cannot be read or written.
void SaveSettings(int32_t windowWidth);
void SaveSettings(int32_t windowWidth, const std::filesystem::path& iniFile);
// The same, but a settings file that does not exist yet starts as a copy of startFrom (when
// that can be read) rather than empty.
void SaveSettings(int32_t windowWidth, const std::filesystem::path& iniFile,
                  const std::filesystem::path& startFrom);

// Where a window of its own (the preview) was last: outer position and size in pixels. Kept in
// a section of its own, which only that window reads and writes.
struct WindowPlace {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};
inline constexpr int32_t kMinWindowSide = 50;

// The place stored in section of iniFile ("Left", "Top", "Width", "Height"); nothing when the
// file or a value is missing, a value is no number, or the size is below kMinWindowSide.
std::optional<WindowPlace> LoadWindowPlace(const std::filesystem::path& iniFile, TextView section);
// Stores the place in section, everything else in the file left as it is; a missing file starts
// as a copy of startFrom when given. Throws SettingsWriteError as SaveSettings does.
void SaveWindowPlace(const WindowPlace& place, TextView section, const std::filesystem::path& iniFile,
                     const std::filesystem::path& startFrom = {});

// Whether a value can be written as one settings line: it holds no CR, LF or NUL (a name with
// a line break would add lines of its own to the file).
bool StorableInSettings(TextView value);

// The integer conversion used for "Show": decimal or "$"/"x"/"0x" hexadecimal with an optional
// sign; fallback when the text is not such a number.
int32_t StrToIntDef(TextView text, int32_t fallback);

}  // namespace zindral
