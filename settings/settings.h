#pragma once
// The settings record and zindral.ini: a colour per colour slot, the template file name,
// whether the window opens wide, whether posts hide the participants' coordinates and whether
// the window copies the post for Discord in colour.

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "file/fileerror.h"
#include "parse/catalogue.h"
#include "parse/text.h"
#include "settings/inifile.h"
#include "settings/places.h"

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
  bool HideCoords = false;                 // listings leave out every participant's coordinates
  bool DiscordColoured = false;            // the window's Discord copy is a coloured ansi block
};


// The window's two outer widths; SaveSettings stores Show=1 for exactly the wide one.
inline constexpr int32_t WideWindowWidth = 815;
inline constexpr int32_t NarrowWindowWidth = 445;

// A settings record as read, with the warning for the user that reading it may have given.
struct LoadedSettings {
  inirec settings;
  std::string warning;
};

// The record read from places.settingsFile, or from the shipped file while an installed
// program's user has none yet. A missing or unreadable file, one past the size limit of
// settings files, or one that is UTF-16 without a mark and does not decode (ReadDecodableBytes)
// gives every default. The warning is for the user when the file is there but cannot be read
// ("Datei … kann nicht geöffnet werden. Keine Berechtigung. Es gelten die Voreinstellungen"),
// else "" (a missing file is the normal first start). Throws nothing but
// std::bad_alloc.
LoadedSettings LoadSettings(const Places& places);
// The record from the file's bytes, for a file that does not come from the places (the web
// page, zindral-cli -s).
inirec LoadSettingsFromBytes(std::string_view iniBytes);

// iniBytes with the colours and HideCoords of settings written in: a slot whose colour differs
// from what the file gives gets its "color" key written (quoted when blanks or quotes at its
// ends would be lost on reading, line breaks and NULs dropped), and Options/OhneKoordinaten
// likewise; every other line stays byte for byte, and the file keeps its encoding unless a
// colour does not fit in it. Throws NotStorable for a colour longer than the reader takes and
// for a result past the size limit of settings files.
std::string SaveColoursToBytes(std::string_view iniBytes, const inirec& settings);

// Writes Options/Template of settings and Options/Show ("1" when windowWidth is 815, else "0")
// into places.settingsFile, and Options/OhneKoordinaten ("1" or "0") when HideCoords differs from
// what the file gives, so that a file never switched keeps no such key, and Options/DiscordFarbig
// for DiscordColoured by the same rule; every other line is left as it is. A template name that
// StorableInSettings refuses is not written: the file keeps the name it has, everything else is
// saved, and then NotStorable says so. Every value is written so that it reads back the same
// (quoted where reading would trim or unquote it). Installed, the file's folder is made first
// and a new file starts as a copy of the shipped one, so the shipped colours stay in force after
// the first save.
// Throws FileError (operation Write, naming the reason) and leaves the file as it was when it
// cannot be read or written, or when the saved file would be past the size limit of settings
// files (1 MiB), which the next start would refuse to read.
//
// before: what the saver read (or saved last), for a window that shares the file with another
// running at the same time. The template name and each switch that settings has as before, but
// the file has otherwise now, are left as the file has them: another window saved them since,
// and a stale value must not undo its choice.
void SaveSettings(const inirec& settings, int32_t windowWidth, const Places& places,
                  const inirec* before = nullptr);

// Writes only Options/OhneKoordinaten and Options/DiscordFarbig, each when settings differs from
// what the file gives; for the window's switches, which keep their state as soon as they are
// set. A file where neither differs is not written. Installed, a new file is made as SaveSettings
// makes it. Throws as SaveSettings does.
// before as for SaveSettings.
void SaveSwitches(const inirec& settings, const Places& places, const inirec* before = nullptr);

// Where a window of its own (the preview) was last: outer position and size in pixels. Kept in
// a section of its own, which only that window reads and writes.
struct WindowPlace {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};
inline constexpr int32_t kMinWindowSide = 50;

// The place stored in section of places.settingsFile ("Left", "Top", "Width", "Height");
// nothing when the file or a value is missing, a value is no number, or the size is below
// kMinWindowSide.
std::optional<WindowPlace> LoadWindowPlace(const Places& places, TextView section);
// Stores the place in section, the file made and everything else in it kept as SaveSettings
// does; throws as SaveSettings does.
void SaveWindowPlace(const WindowPlace& place, TextView section, const Places& places);

// One value of a section of its own that only its user reads and writes (the window's last
// dialog folder, the preview's board): nothing when the file, the section or the key is missing.
std::optional<Text> LoadSettingsValue(const Places& places, TextView section, TextView key);
// zindral.ini read once, for a user of several values of its own section; nothing when the file
// is missing or cannot be read.
std::optional<IniFile> LoadSettingsFile(const Places& places);
// Stores it, the file made and everything else in it kept as SaveSettings does; a value that
// StorableInSettings refuses is not written. Throws as SaveSettings does.
void SaveSettingsValue(TextView section, TextView key, TextView value, const Places& places);

// Whether a value can be written as one settings line that reads back the same: it holds no
// CR, LF or NUL (a name with a line break would add lines of its own to the file), no
// character that no encoding can write, and no more than the reader's 2047 characters.
bool StorableInSettings(TextView value);
// Why it refuses one: NotStorableReason (settings/inifile.h).
// The reason of a save refused because the file would grow past the size limit.
std::string TooLargeToSave();

// The integer conversion used for "Show": decimal or "$"/"x"/"0x" hexadecimal with an optional
// sign; fallback when the text is not such a number.
int32_t StrToIntDef(TextView text, int32_t fallback);

}  // namespace zindral
