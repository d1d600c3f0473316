/*
 * Implements the 1-based text primitives, which clamp every index and count instead of failing,
 * over char32_t views. It also holds the character search done through wmemchr and the remembered
 * marker search of FrontSearch.
 */
#include "parse/text.h"

#include <cassert>
#include <cwchar>

namespace zindral {

// A wchar_t is a char32_t's size here (Linux, WebAssembly).
static_assert(sizeof(wchar_t) == sizeof(char32_t));
// A start at or past the end finds nothing; the cast to wchar_t is valid only because of the size
// check above.
size_t FindChar(TextView s, char32_t c, size_t from) {
  if (from >= s.size()) return TextView::npos;
  const auto* at = std::wmemchr(reinterpret_cast<const wchar_t*>(s.data()) + from, static_cast<wchar_t>(c), s.size() - from);
  return at == nullptr ? TextView::npos : static_cast<size_t>(reinterpret_cast<const char32_t*>(at) - s.data());
}

int32_t TextPos(TextView sub, TextView s) {
  // An empty text, or a sub longer than s, returns 0 before any search.
  if (sub.empty() || s.empty() || sub.size() > s.size()) return 0;
  const size_t at = s.find(sub);
  return at == TextView::npos ? 0 : static_cast<int32_t>(at) + 1;
}

TextView CopyView(TextView s, int32_t index, int32_t count) {
  if (s.empty()) return {};
  // "Metall" with index 0 and count 3 gives "Met", not "Me".
  if (index < 1) index = 1;  // the count stays as it was
  if (index > Length(s) || count <= 0) return {};
  const int32_t available = Length(s) - index + 1;
  // The count is cut to what remains: "Metall" from 5 with count 10 gives "ll".
  return s.substr(static_cast<size_t>(index) - 1, static_cast<size_t>(count < available ? count : available));
}

Text TextCopy(TextView s, int32_t index, int32_t count) { return Text(CopyView(s, index, count)); }

void TextDelete(Text& s, int32_t index, int32_t count) {
  if (s.empty() || index < 1 || index > Length(s) || count <= 0) return;
  const int32_t available = Length(s) - index + 1;
  s.erase(static_cast<size_t>(index) - 1, static_cast<size_t>(count < available ? count : available));
}

void DeleteFront(TextView& s, int32_t count) {
  if (s.empty() || count <= 0) return;
  // A count of the whole length or more leaves the view empty.
  s.remove_prefix(count < Length(s) ? static_cast<size_t>(count) : s.size());
}

void TextInsert(TextView sub, Text& s, int32_t index) {
  if (sub.empty()) return;
  if (index < 1) index = 1;
  // An index past the end appends.
  if (index > Length(s) + 1) index = Length(s) + 1;
  s.insert(static_cast<size_t>(index) - 1, sub);
}

// Characters of value 32 or less include CR, LF and TAB, so line ends go too.
TextView TrimView(TextView s) {
  size_t first = 0;
  size_t last = s.size();
  while (first < last && s[first] <= U' ') ++first;
  while (last > first && s[last - 1] <= U' ') --last;
  return s.substr(first, last - first);
}

Text TextTrim(TextView s) { return Text(TrimView(s)); }

int32_t FrontSearch::Pos(TextView s) {
  const char32_t* start = s.data();
  // Earlier answers hold for any later start no further on than what they found.
  if (from_ != nullptr && start >= from_ && (found_ == nullptr || found_ >= start)) {
    return found_ == nullptr ? 0 : static_cast<int32_t>(found_ - start) + 1;
  }
  const int32_t p = TextPos(marker_, s);
  from_ = start;
  // The absolute pointer is stored, so later starts can reuse the find without searching again.
  found_ = p == 0 ? nullptr : start + (p - 1);
  return p;
}

}  // namespace zindral
