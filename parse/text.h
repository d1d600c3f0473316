#pragma once
// Text and the five primitives every cut of the program is written in.
//
// A character is one Unicode code point; for Windows-1252 text that is exactly one byte, so
// every position, offset and clamp below holds for the old files unchanged. Positions are
// 1-based and 0 means "not found". Indexes and counts are 32-bit and every value is accepted.

#include <cstdint>
#include <string>
#include <string_view>

namespace zindral {

using Text = std::u32string;
using TextView = std::u32string_view;

// Length of a text as the primitives count it: 32-bit, like every index and count.
inline int32_t Length(TextView s) { return static_cast<int32_t>(s.size()); }

// Position of the first occurrence of sub in s; 0 when absent or when either text is empty.
int32_t TextPos(TextView sub, TextView s);

// count characters of s from index on. An index below 1 starts at 1 without shortening the
// count; an index past the end or a count of 0 or less gives the empty text.
Text TextCopy(TextView s, int32_t index, int32_t count);

// Removes count characters from index on. An index outside 1 … length(s) or a count of 0 or
// less changes nothing (unlike TextCopy, an index below 1 is not moved to 1).
void TextDelete(Text& s, int32_t index, int32_t count);

// Inserts sub so that it starts at index, clamped to 1 … length(s) + 1.
void TextInsert(TextView sub, Text& s, int32_t index);

// s without the characters of value 32 or less at either end.
Text TextTrim(TextView s);

// The same rules on views. Parsing cuts its working texts only from the front, so a working
// text can stay a view into the report and every cut costs nothing.
TextView CopyView(TextView s, int32_t index, int32_t count);  // TextCopy without the copy
void DeleteFront(TextView& s, int32_t count);                  // TextDelete(s, 1, count)
TextView TrimView(TextView s);                                 // TextTrim without the copy

// s.find(c, from), through wmemchr: it looks at many characters at once, where find compares
// one at a time. For the searches that walk a whole report.
size_t FindChar(TextView s, char32_t c, size_t from = 0);

// The lines of a text one after another, each without its line break (LF or CR LF): where it
// begins, and where the next one begins.
class TextLines {
 public:
  explicit TextLines(TextView text) : text_(text) {}

  bool Next() {
    if (next_ >= text_.size()) return false;
    begin_ = next_;
    const size_t lf = FindChar(text_, U'\n', begin_);
    const size_t end = lf == TextView::npos ? text_.size() : lf;
    next_ = lf == TextView::npos ? text_.size() : lf + 1;
    line_ = text_.substr(begin_, end - begin_);
    if (!line_.empty() && line_.back() == U'\r') line_.remove_suffix(1);
    return true;
  }
  TextView line() const { return line_; }
  size_t begin() const { return begin_; }
  size_t next() const { return next_; }

 private:
  TextView text_;
  size_t next_ = 0;
  size_t begin_ = 0;
  TextView line_;
};


// TextPos(marker, s) for a working text s that only ever loses characters at its front, asked
// again and again. It remembers where the marker was found, or that it was not, so a walk that
// asks after every cut scans each character once instead of once per question.
class FrontSearch {
 public:
  explicit FrontSearch(TextView marker) : marker_(marker) {}
  // s must end where every earlier s ended and start no earlier than the last one.
  int32_t Pos(TextView s);

 private:
  TextView marker_;
  const char32_t* from_ = nullptr;   // start of the text last searched
  const char32_t* found_ = nullptr;  // where the marker was found from there; null if absent
};

}  // namespace zindral
