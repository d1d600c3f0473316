#include "settings/inifile.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "file/fileerror.h"

namespace zindral {

namespace {

constexpr size_t npos = static_cast<size_t>(-1);

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }

char32_t FoldAscii(char32_t c) { return (c >= U'A' && c <= U'Z') ? c + (U'a' - U'A') : c; }

bool EqualIgnoringCase(TextView a, TextView b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

Text Folded(TextView name) {
  Text folded(name);
  for (char32_t& c : folded) c = FoldAscii(c);
  return folded;
}

// Narrows [begin, end) of text to its part without surrounding spaces and tabs.
void TrimBlanks(const Text& text, size_t& begin, size_t& end) {
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
}

// A byte-order mark that reached the text as three Windows-1252 characters (the rest of the
// file was not UTF-8).
constexpr TextView kBomAsWindows1252 = U"\u00EF\u00BB\u00BF";

// A name in a message, in German quotes.
std::string Named(TextView name) { return "„" + ReadableText(EncodeUtf8(name)) + "“"; }

// The end of every refusal of Write.
constexpr const char* kNotSaved = " und kann nicht gespeichert werden";

}  // namespace

std::string NotStorableReason(TextView value) {
  if (value.find_first_of(TextView(U"\r\n", 2)) != TextView::npos) return "enthält einen Zeilenumbruch";
  if (value.find(U'\0') != TextView::npos) return "enthält ein Nullzeichen";
  if (!IniFile::Storable(value)) return "enthält ein Zeichen, das keine Textdatei halten kann";
  if (value.size() > IniFile::kMaxValueLength) {
    return "ist länger als " + std::to_string(IniFile::kMaxValueLength) + " Zeichen";
  }
  return {};
}


IniFile IniFile::FromBytes(std::string_view bytes) {
  IniFile file;
  EncodedText decoded = DecodeBytes(bytes);
  file.text_ = std::move(decoded.text);
  file.encoding_ = decoded.encoding;
  file.Index();
  return file;
}

std::string IniFile::ToBytes() const { return EncodeBytes(text_, encoding_).bytes; }

void IniFile::Index() {
  lines_.clear();
  sections_.clear();
  sectionByName_.clear();

  // Only in a file read as Windows-1252 are these three characters a byte-order mark; in
  // UTF-8 they are text like any other.
  const bool bom = encoding_ == Encoding::Windows1252 && TextView(text_).starts_with(kBomAsWindows1252);
  size_t pos = bom ? kBomAsWindows1252.size() : 0;
  const size_t size = text_.size();
  while (pos < size) {
    Line line;
    line.begin = pos;
    size_t end = pos;
    while (end < size && text_[end] != U'\r' && text_[end] != U'\n') ++end;
    line.end = end;
    line.next = end;
    if (line.next < size) {
      if (text_[line.next] == U'\r' && line.next + 1 < size && text_[line.next + 1] == U'\n') {
        line.next += 2;
      } else {
        line.next += 1;
      }
    }

    size_t first = line.begin;
    while (first < end && IsBlank(text_[first])) ++first;
    const TextView content(text_.data() + line.begin, end - line.begin);
    if (first < end && text_[first] == U';') {
      // A comment, whatever it holds: an Other line.
    } else {
      size_t close = npos;
      if (first < end && text_[first] == U'[') {
        close = TextView(text_.data() + first, end - first).find(U']');
      }
      if (close != npos) {
        line.kind = LineKind::Section;
        line.nameBegin = first + 1;
        line.nameEnd = first + close;
        TrimBlanks(text_, line.nameBegin, line.nameEnd);
      } else if (const size_t eq = content.find(U'='); eq != TextView::npos) {
        line.kind = LineKind::Key;
        line.nameBegin = line.begin;
        line.nameEnd = line.begin + eq;
        TrimBlanks(text_, line.nameBegin, line.nameEnd);
        line.valueBegin = line.begin + eq + 1;
        line.valueEnd = end;
        TrimBlanks(text_, line.valueBegin, line.valueEnd);
      }
    }

    if (line.kind == LineKind::Section) {
      if (!sections_.empty()) sections_.back().end = lines_.size();
      sectionByName_.emplace(Folded(Name(line)), sections_.size());  // the first one wins
      sections_.push_back(Section{lines_.size(), 0});
    }
    // Only sections and keys are ever looked up, so other lines (blank ones, comments) take
    // no room in the index.
    if (line.kind == LineKind::Section || line.kind == LineKind::Key) lines_.push_back(line);
    pos = line.next;
  }
  if (!sections_.empty()) sections_.back().end = lines_.size();
}

TextView IniFile::Name(const Line& line) const {
  return TextView(text_.data() + line.nameBegin, line.nameEnd - line.nameBegin);
}

const IniFile::Section* IniFile::FindSection(TextView name) const {
  const auto found = sectionByName_.find(Folded(name));
  return found == sectionByName_.end() ? nullptr : &sections_[found->second];
}

size_t IniFile::FindKey(const Section& section, TextView key) const {
  for (size_t i = section.header + 1; i < section.end; ++i) {
    if (EqualIgnoringCase(Name(lines_[i]), key)) return i;
  }
  return npos;
}

std::optional<Text> IniFile::Read(TextView section, TextView key) const {
  const Section* found = FindSection(section);
  if (found == nullptr) return std::nullopt;
  const size_t index = FindKey(*found, key);
  if (index == npos) return std::nullopt;

  const Line& line = lines_[index];
  TextView value(text_.data() + line.valueBegin, line.valueEnd - line.valueBegin);
  if (value.size() >= 2 && (value.front() == U'"' || value.front() == U'\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return Text(value.substr(0, kMaxValueLength));
}

bool IniFile::Storable(TextView text) {
  constexpr TextView kBreaking(U"\r\n\0", 3);
  if (text.find_first_of(kBreaking) != TextView::npos) return false;
  for (const char32_t c : text) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  }
  return true;
}

bool IniFile::StorableValue(TextView value) { return value.size() <= kMaxValueLength && Storable(value); }

Text IniFile::Quoted(TextView value) {
  // Reading drops blanks at either end and one pair of matching quotes; a quoted value loses
  // exactly that pair.
  const bool quote = !value.empty() &&
                     (IsBlank(value.front()) || IsBlank(value.back()) ||
                      (value.size() >= 2 && (value.front() == U'"' || value.front() == U'\'') &&
                       value.back() == value.front()));
  if (!quote) return Text(value);
  Text quoted;
  quoted.reserve(value.size() + 2);
  quoted += U'"';
  quoted += value;
  quoted += U'"';
  return quoted;
}

void IniFile::Write(TextView section, TextView key, TextView value) {
  for (const TextView name : {section, key}) {
    if (!Storable(name)) throw NotStorable("Ein Name in den Einstellungen " + NotStorableReason(name) + kNotSaved);
  }
  if (!StorableValue(value)) throw NotStorable("Der Wert von " + Named(key) + " " + NotStorableReason(value) + kNotSaved);
  const Text stored = Quoted(value);
  Text before = text_;
  Text entry;
  const Section* found = FindSection(section);
  if (found == nullptr) {
    if (!text_.empty() && text_.back() != U'\r' && text_.back() != U'\n') text_ += U"\r\n";
    text_ += U"[";
    text_ += section;
    text_ += U"]\r\n";
    text_ += key;
    text_ += U"=";
    text_ += stored;
    text_ += U"\r\n";
  } else if (const size_t index = FindKey(*found, key); index != npos) {
    const Line& line = lines_[index];
    entry = Name(line);  // the key keeps the spelling the file gives it
    entry += U"=";
    entry += stored;
    text_.replace(line.begin, line.end - line.begin, entry);
  } else {
    // After the section's last key (the index holds only its keys after the header), so
    // comments and blank lines that close it stay below.
    const Line& line = lines_[found->end - 1];
    if (line.next == line.end) entry = U"\r\n";  // the line ends the file without a break
    entry += key;
    entry += U"=";
    entry += stored;
    entry += U"\r\n";
    text_.insert(line.next, entry);
  }
  Index();
  // What the next start reads is the test: a section name holding "]" or a key holding "="
  // (never the program's own) would be read as another one.
  if (Read(section, key) != Text(value)) {
    text_ = std::move(before);
    Index();
    throw NotStorable("Der Wert von " + Named(key) + " in " + Named(section) +
                      " würde nicht so gelesen, wie er geschrieben wurde," + kNotSaved);
  }
}

}  // namespace zindral
