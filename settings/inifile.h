#pragma once
// A private-profile (INI) file held as its decoded text plus a line index, so that values are
// found without re-reading the file and a write changes only the line it must.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "parse/codec.h"
#include "parse/text.h"

namespace zindral {

// What a settings save cannot store so that the next start reads it back the same, in German:
// a value that no line of the file can hold, or a file that would grow past the size limit of
// settings files.
class NotStorable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Why a text cannot stand in the settings (IniFile::StorableValue refuses it), as the end of a
// German sentence ("enthält einen Zeilenumbruch", "ist länger als 2047 Zeichen"); empty when
// it can.
std::string NotStorableReason(TextView value);

class IniFile {
 public:
  // An empty file; written out as Windows-1252.
  IniFile() = default;
  // The file's bytes, decoded by DecodeBytes; every untouched character comes back out of
  // ToBytes, as the same bytes unless EncodeBytes has to fall back to UTF-8.
  static IniFile FromBytes(std::string_view bytes);

  // The value of key in the first section named section (names compare ignoring ASCII case):
  // blanks around it dropped, one pair of matching quotes stripped, cut to 2047 characters.
  // Empty when the section or the key is missing.
  std::optional<Text> Read(TextView section, TextView key) const;

  // Sets key to value so that Read gives value back: an existing key's line is rewritten as
  // key "=" value, a missing key is added after the last key of the section, a missing section
  // at the end of the file. A value that reading would change (blanks at either end, or one
  // pair of matching quotes around it) is written inside double quotes, which reading strips.
  // Throws NotStorable, the text left as it was, when section or key is not Storable or value
  // is not StorableValue, or (a section or key name the reader would find elsewhere) when the
  // value would not read back.
  void Write(TextView section, TextView key, TextView value);

  // Whether text can stand in one line of the file: it holds no CR, LF or NUL, and no
  // character that no encoding can write (a surrogate, a value past U+10FFFF).
  static bool Storable(TextView text);
  // Whether Write can store value so that it reads back the same: Storable, and no longer
  // than the reader's kMaxValueLength.
  static bool StorableValue(TextView value);
  // The text that follows "=" for value: quoted where reading would change it bare.
  static Text Quoted(TextView value);

  // The file's bytes in the encoding it was read in (UTF-8 when a character does not fit).
  std::string ToBytes() const;

  const Text& text() const { return text_; }
  Encoding encoding() const { return encoding_; }

  static constexpr size_t kMaxValueLength = 2047;

 private:
  enum class LineKind { Other, Section, Key };  // blank lines and comments are Other; only sections and keys are indexed
  struct Line {
    size_t begin = 0;      // first character
    size_t end = 0;        // one past the last character before the line break
    size_t next = 0;       // start of the next line
    LineKind kind = LineKind::Other;
    size_t nameBegin = 0;  // section name or key, blanks dropped
    size_t nameEnd = 0;
    size_t valueBegin = 0;  // key lines only, blanks dropped
    size_t valueEnd = 0;
  };
  struct Section {
    size_t header = 0;  // index of the header line
    size_t end = 0;     // one past its last line
  };

  void Index();
  TextView Name(const Line& line) const;
  // The first key line named key in the first section named section; npos when absent.
  size_t FindKey(const Section& section, TextView key) const;
  const Section* FindSection(TextView name) const;

  Text text_;
  Encoding encoding_ = Encoding::Windows1252;
  std::vector<Line> lines_;
  std::vector<Section> sections_;
  std::unordered_map<Text, size_t> sectionByName_;  // ASCII-lower-cased name -> first section
};

}  // namespace zindral
