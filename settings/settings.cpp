#include "settings/settings.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "file/readfile.h"
#include "file/savefile.h"
#include "parse/codec.h"
#include "parse/textfile.h"
#include "settings/inifile.h"

namespace zindral {

namespace fs = std::filesystem;

namespace {

constexpr TextView kOptions = U"Options";
constexpr TextView kTemplateKey = U"Template";
constexpr TextView kShowKey = U"Show";
constexpr TextView kHideCoordsKey = U"OhneKoordinaten";
constexpr TextView kDiscordColouredKey = U"DiscordFarbig";
constexpr TextView kColorKey = U"color";
constexpr TextView kDefaultColor = U"#000000";
constexpr TextView kDefaultTemplate = U"default.tpl";
constexpr int32_t kDefaultShow = 1;

[[noreturn]] void ThrowWriteError(const fs::path& iniFile, int err, std::string reason = {}) {
  throw FileError(FileOperation::Write, iniFile, err, std::move(reason));
}

int HexDigit(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
  return -1;
}

}  // namespace

int32_t StrToIntDef(TextView text, int32_t fallback) {
  size_t i = 0;
  while (i < text.size() && text[i] == U' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == U'+' || text[i] == U'-')) {
    negative = text[i] == U'-';
    ++i;
  }

  bool hex = false;
  if (i < text.size() && (text[i] == U'$' || text[i] == U'x' || text[i] == U'X')) {
    hex = true;
    i += 1;
  } else if (i + 1 < text.size() && text[i] == U'0' && (text[i + 1] == U'x' || text[i + 1] == U'X')) {
    hex = true;
    i += 2;
  }
  if (i == text.size()) return fallback;  // nothing, or a sign or prefix without digits

  uint32_t magnitude = 0;
  if (hex) {
    int significant = 0;
    for (; i < text.size(); ++i) {
      const int digit = HexDigit(text[i]);
      if (digit < 0) return fallback;
      if (significant > 0 || digit != 0) ++significant;
      if (significant > 8) return fallback;
      magnitude = (magnitude << 4) | static_cast<uint32_t>(digit);
    }
    // The 32-bit pattern is the value, so "$FFFFFFFF" is -1; a sign negates the pattern.
    const uint32_t pattern = negative ? 0u - magnitude : magnitude;
    return static_cast<int32_t>(pattern);
  }

  const uint32_t limit = negative ? 2147483648u : 2147483647u;
  for (; i < text.size(); ++i) {
    if (text[i] < U'0' || text[i] > U'9') return fallback;
    const uint32_t digit = static_cast<uint32_t>(text[i] - U'0');
    if (magnitude > (limit - digit) / 10) return fallback;
    magnitude = magnitude * 10 + digit;
  }
  return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

namespace {

bool NotThere(const FileError& e) { return e.error() == ENOENT || e.error() == ENOTDIR; }

// The settings file's bytes; installed, the shipped file's while the user has none.
std::string ReadSettingsBytes(const Places& places) {
  try {
    return ReadDecodableBytes(places.settingsFile, FileKind::Settings);
  } catch (const FileError& e) {
    if (!places.installed || !NotThere(e)) throw;
  }
  return ReadDecodableBytes(places.shippedSettings, FileKind::Settings);
}

// A switch in Options: only "1", read as Show is, sets it, so a file without the key, or with
// anything else in it, keeps things as every file always had them.
bool SwitchIn(const IniFile& ini, TextView key) {
  return StrToIntDef(ini.Read(kOptions, key).value_or(Text()), 0) == 1;
}

// The key is written only when the record differs from the file, so it appears once the switch
// is first set and a value such as "01" stays as the user wrote it. True when it was written.
bool WriteSwitch(IniFile& ini, TextView key, bool on) {
  if (SwitchIn(ini, key) == on) return false;
  ini.Write(kOptions, key, on ? U"1" : U"0");
  return true;
}

bool WriteHideCoords(IniFile& ini, const inirec& settings) {
  return WriteSwitch(ini, kHideCoordsKey, settings.HideCoords);
}

// The record a file gives.
inirec RecordOf(const IniFile& ini) {
  inirec settings;
  for (int k = 0; k < kColourSlots; ++k) {
    settings.Styles[k].Color = ini.Read(ColourSlotNames[k], kColorKey).value_or(Text(kDefaultColor));
  }
  settings.Template = ini.Read(kOptions, kTemplateKey).value_or(Text(kDefaultTemplate));
  settings.Show = StrToIntDef(ini.Read(kOptions, kShowKey).value_or(Text()), kDefaultShow);
  settings.HideCoords = SwitchIn(ini, kHideCoordsKey);
  settings.DiscordColoured = SwitchIn(ini, kDiscordColouredKey);
  return settings;
}

// Which of a saver's values the file keeps: one the saver left as it read it (before), while the
// file holds another one now, which another window saved since. A key the file lacks (a file
// deleted meanwhile) holds nobody's choice. Without before, none.
class Keep {
 public:
  Keep(const IniFile& ini, const inirec& settings, const inirec* before)
      : ini_(ini), settings_(settings), before_(before), disk_(before ? RecordOf(ini) : inirec()) {}
  template <class Value>
  bool operator()(Value inirec::*member, TextView key) const {
    return before_ != nullptr && settings_.*member == before_->*member && disk_.*member != before_->*member &&
           ini_.Read(kOptions, key).has_value();
  }

 private:
  const IniFile& ini_;
  const inirec& settings_;
  const inirec* before_;
  inirec disk_;
};

bool WriteSwitches(IniFile& ini, const inirec& settings, const Keep& keep) {
  const bool hide = !keep(&inirec::HideCoords, kHideCoordsKey) && WriteHideCoords(ini, settings);
  const bool coloured =
      !keep(&inirec::DiscordColoured, kDiscordColouredKey) && WriteSwitch(ini, kDiscordColouredKey, settings.DiscordColoured);
  return hide || coloured;
}

}  // namespace

LoadedSettings LoadSettings(const Places& places) {
  std::string bytes;
  std::string warning;
  try {
    bytes = ReadSettingsBytes(places);
  } catch (const FileError& e) {
    // A missing, unreadable or oversized file gives every default, as an empty one does; only
    // a missing one is the normal case that needs no word.
    if (!NotThere(e)) warning = std::string(e.what()) + ". Es gelten die Voreinstellungen";
  }
  return {LoadSettingsFromBytes(bytes), std::move(warning)};
}

inirec LoadSettingsFromBytes(std::string_view iniBytes) { return RecordOf(IniFile::FromBytes(iniBytes)); }


std::string SaveColoursToBytes(std::string_view iniBytes, const inirec& settings) {
  IniFile ini = IniFile::FromBytes(iniBytes);
  for (int k = 0; k < kColourSlots; ++k) {
    Text colour;
    for (const char32_t c : settings.Styles[k].Color) {
      // A line break would start a line of its own; the file's lines hold no NUL either.
      if (c != U'\r' && c != U'\n' && c != U'\0') colour += c;
    }
    if (ini.Read(ColourSlotNames[k], kColorKey).value_or(Text(kDefaultColor)) == colour) continue;
    if (!IniFile::StorableValue(colour)) {
      throw NotStorable("Die Farbe für „" + EncodeUtf8(ColourSlotNames[k]) + "“ " + NotStorableReason(colour) +
                        " und kann nicht gespeichert werden");
    }
    ini.Write(ColourSlotNames[k], kColorKey, colour);  // quoted where reading would change it
  }
  WriteHideCoords(ini, settings);
  std::string bytes = ini.ToBytes();
  if (bytes.size() > MaxFileSize(FileKind::Settings)) throw NotStorable(TooLargeToSave());
  return bytes;
}

namespace {

// The settings file as it stands, for a change of some of its values. Only a file that is not
// there may be started afresh; one that cannot be read, or is too large to be read, would lose
// its colours if it were replaced. Installed, a new file's folder is made first (one that
// cannot be made shows as the file's write error) and the file starts as a copy of the
// shipped one when that can be read.
IniFile ReadForChange(const Places& places) {
  const fs::path& iniFile = places.settingsFile;
  try {
    return IniFile::FromBytes(ReadDecodableBytes(iniFile, FileKind::Settings));
  } catch (const FileError& e) {
    // A link to nothing reads as missing too; the save itself refuses it.
    if (!NotThere(e)) ThrowWriteError(iniFile, e.error(), e.reason());
  }
  if (!places.installed) return IniFile();
  std::error_code ec;
  fs::create_directories(iniFile.parent_path(), ec);
  try {
    return IniFile::FromBytes(ReadDecodableBytes(places.shippedSettings, FileKind::Settings));
  } catch (const FileError&) {
    return IniFile();
  }
}

// Saves the changed file; one that the reader would refuse (past the size limit) is not
// written, so the file keeps its colours and stays readable.
void WriteChanged(const fs::path& iniFile, const IniFile& ini) {
  const std::string bytes = ini.ToBytes();
  if (bytes.size() > MaxFileSize(FileKind::Settings)) ThrowWriteError(iniFile, EFBIG, TooLargeToSave());
  try {
    WriteFileAtomically(iniFile, bytes);
  } catch (const FileError& e) {
    ThrowWriteError(iniFile, e.error(), e.reason());
  }
}

constexpr std::array<TextView, 4> kPlaceKeys = {U"Left", U"Top", U"Width", U"Height"};

}  // namespace

void SaveSettings(const inirec& settings, int32_t windowWidth, const Places& places, const inirec* before) {
  IniFile ini = ReadForChange(places);
  const Keep keep(ini, settings, before);
  const bool storable = StorableInSettings(settings.Template);
  if (storable && !keep(&inirec::Template, kTemplateKey)) ini.Write(kOptions, kTemplateKey, settings.Template);
  ini.Write(kOptions, kShowKey, windowWidth == WideWindowWidth ? U"1" : U"0");
  WriteSwitches(ini, settings, keep);
  WriteChanged(places.settingsFile, ini);
  if (!storable) {
    throw NotStorable("Der Name der Vorlage " + NotStorableReason(settings.Template) +
                      " und kann nicht gemerkt werden; zindral.ini behält den vorigen");
  }
}

void SaveSwitches(const inirec& settings, const Places& places, const inirec* before) {
  IniFile ini = ReadForChange(places);
  if (WriteSwitches(ini, settings, Keep(ini, settings, before))) WriteChanged(places.settingsFile, ini);
}

std::optional<WindowPlace> LoadWindowPlace(const Places& places, TextView section) {
  IniFile ini;
  try {
    ini = IniFile::FromBytes(ReadDecodableBytes(places.settingsFile, FileKind::Settings));
  } catch (const FileError&) {
    return std::nullopt;
  }
  std::array<int32_t, 4> values{};
  for (size_t i = 0; i < kPlaceKeys.size(); ++i) {
    // A value that is missing or no number makes the whole place unknown.
    constexpr int32_t kNone = INT32_MIN;
    values[i] = StrToIntDef(ini.Read(section, kPlaceKeys[i]).value_or(Text()), kNone);
    if (values[i] == kNone) return std::nullopt;
  }
  const WindowPlace place{values[0], values[1], values[2], values[3]};
  if (place.Width < kMinWindowSide || place.Height < kMinWindowSide) return std::nullopt;
  return place;
}

void SaveWindowPlace(const WindowPlace& place, TextView section, const Places& places) {
  IniFile ini = ReadForChange(places);
  const std::array<int32_t, 4> values = {place.Left, place.Top, place.Width, place.Height};
  for (size_t i = 0; i < kPlaceKeys.size(); ++i) {
    const std::string digits = std::to_string(values[i]);
    ini.Write(section, kPlaceKeys[i], Text(digits.begin(), digits.end()));
  }
  WriteChanged(places.settingsFile, ini);
}

std::optional<IniFile> LoadSettingsFile(const Places& places) {
  try {
    return IniFile::FromBytes(ReadDecodableBytes(places.settingsFile, FileKind::Settings));
  } catch (const FileError&) {
    return std::nullopt;
  }
}

std::optional<Text> LoadSettingsValue(const Places& places, TextView section, TextView key) {
  const std::optional<IniFile> ini = LoadSettingsFile(places);
  return ini ? ini->Read(section, key) : std::nullopt;
}

void SaveSettingsValue(TextView section, TextView key, TextView value, const Places& places) {
  if (!StorableInSettings(value)) return;
  IniFile ini = ReadForChange(places);
  ini.Write(section, key, value);
  WriteChanged(places.settingsFile, ini);
}

bool StorableInSettings(TextView value) { return IniFile::StorableValue(value); }

std::string TooLargeToSave() {
  return "Die Datei würde größer als " + std::to_string(MaxFileSize(FileKind::Settings) >> 20) +
         " MiB, die Grenze beim Lesen; sie bleibt, wie sie ist";
}

}  // namespace zindral
