/*
 * Checks the text primitives the parsers use, which count characters from 1 and answer 0 when
 * nothing is found. TextPos, TextCopy, TextDelete, TextInsert and TextTrim each run over a table
 * of cases. The cases reach the int32_t limits, to pin down how out-of-range indices and counts
 * are clamped or ignored without overflow. DeleteFront and FrontSearch work on a TextView and are
 * checked against the Text forms they must agree with.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "parse/codec.h"
#include "parse/text.h"

namespace zindral {
namespace {

// Positions count characters from 1 and case matters. An empty or a longer needle gives 0, and "§"
// is one character, so it stands at 2.
TEST(TextPrimitives, PosFindsTheLeftmostExactOccurrence) {
  struct Case { Text sub, s; int32_t pos; };
  const Case cases[] = {
      {U"cd", U"abcdef", 3},      {U"x", U"abcdef", 0},     {U"", U"abcdef", 0},
      {U"a", U"", 0},             {U"abcdefg", U"abcdef", 0}, {U"ab", U"xabab", 2},
      {U"typ", U"Typ", 0},        {U"aa", U"aaa", 1},        {U"§", U"a§b", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + EncodeUtf8(c.sub) + "' in '" + EncodeUtf8(c.s) + "'");
    EXPECT_EQ(TextPos(c.sub, c.s), c.pos);
  }
}

// An index below 1 is moved to 1 without shortening the count, so -4,3 gives "abc". Both int32_t
// limits together still give the whole text without overflow.
TEST(TextPrimitives, CopyClampsIndexAndCount) {
  struct Case { Text s; int32_t index, count; Text result; };
  const Case cases[] = {
      {U"abcdef", 2, 3, U"bcd"},   {U"abcdef", 0, 3, U"abc"},        {U"abcdef", -4, 3, U"abc"},
      {U"abcdef", 0, -1, U""},     {U"abcdef", 3, 0, U""},           {U"abcdef", 4, 100, U"def"},
      {U"abcdef", 0, 100, U"abcdef"}, {U"abcdef", 6, 1, U"f"},       {U"abcdef", 7, 1, U""},
      {U"", 1, 1, U""},            {U"abcdef", INT32_MIN, INT32_MAX, U"abcdef"},
      {U"abcdef", INT32_MAX, INT32_MAX, U""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextCopy(c.s, c.index, c.count), c.result) << c.index << "," << c.count;
    EXPECT_EQ(Text(CopyView(c.s, c.index, c.count)), c.result);
  }
}

// Unlike TextCopy, an index below 1 deletes nothing: 0,2 leaves the text whole while 1,2 removes
// "ab".
TEST(TextPrimitives, DeleteDoesNothingOutsideTheText) {
  struct Case { int32_t index, count; Text result; };
  const Case cases[] = {
      {1, 2, U"cdef"},  {0, 2, U"abcdef"}, {3, 0, U"abcdef"},  {3, -1, U"abcdef"},
      {5, 100, U"abcd"}, {7, 1, U"abcdef"}, {1, 6, U""},        {INT32_MIN, 5, U"abcdef"},
      {2, INT32_MAX, U"a"},
  };
  for (const Case& c : cases) {
    Text s = U"abcdef";
    TextDelete(s, c.index, c.count);
    EXPECT_EQ(s, c.result) << c.index << "," << c.count;
  }
  Text empty;
  TextDelete(empty, 1, 1);
  EXPECT_EQ(empty, U"");
}

// Every count, negative and past the end included, must drop from the view exactly what TextDelete
// at index 1 drops from a copy.
TEST(TextPrimitives, DeleteFrontIsDeleteFromOne) {
  for (int32_t count : {INT32_MIN, -1, 0, 1, 5, 6, 7, INT32_MAX}) {
    const Text original = U"abcdef";
    TextView v = original;
    Text s = original;
    TextDelete(s, 1, count);
    DeleteFront(v, count);
    EXPECT_EQ(Text(v), s) << count;
  }
}

// Index 3 puts the new text in front of the third character; anything below 1 goes to the front
// and anything past the end appends.
TEST(TextPrimitives, InsertClampsTheIndex) {
  struct Case { Text sub, s; int32_t index; Text result; };
  const Case cases[] = {
      {U"X", U"abcdef", 1, U"Xabcdef"},  {U"X", U"abcdef", 0, U"Xabcdef"},
      {U"X", U"abcdef", 7, U"abcdefX"},  {U"X", U"abcdef", 50, U"abcdefX"},
      {U"", U"abcdef", 3, U"abcdef"},    {U" ", U"", 2, U" "},
      {U"X", U"abcdef", 3, U"abXcdef"},  {U"X", U"abcdef", INT32_MIN, U"Xabcdef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + EncodeUtf8(c.sub) + "' into '" + EncodeUtf8(c.s) + "' at " + std::to_string(c.index));
    Text s = c.s;
    TextInsert(c.sub, s, c.index);
    EXPECT_EQ(s, c.result);
  }
}

TEST(TextPrimitives, TrimRemovesControlsAndSpacesOnly) {
  EXPECT_EQ(TextTrim(U" \tab c\r\n"), U"ab c");
  EXPECT_EQ(TextTrim(U"\r\n  \r\n"), U"");
  EXPECT_EQ(TextTrim(U""), U"");
  EXPECT_EQ(TextTrim(U"\u00A0x\u00A0"), U"\u00A0x\u00A0");  // no-break space is no blank
  EXPECT_EQ(TextTrim(Text(U"\x01 a \x1F", 5)), U"a");
}

// The view loses one character per step, down to empty, and each time FrontSearch must give the
// 1-based position TextPos finds on the shortened view.
TEST(FrontSearch, AnswersAsTextPosWhileTheTextShrinksFromTheFront) {
  const Text s = U"xxAyyAzzzz";
  FrontSearch search(U"A");
  TextView v = s;
  for (size_t cut = 0; cut <= s.size(); ++cut) {
    EXPECT_EQ(search.Pos(v), TextPos(U"A", v)) << cut;
    if (!v.empty()) v.remove_prefix(1);
  }
  FrontSearch none(U"Q");
  TextView w = s;
  EXPECT_EQ(none.Pos(w), 0);
  w.remove_prefix(3);
  EXPECT_EQ(none.Pos(w), 0);
}

}  // namespace
}  // namespace zindral
