#pragma once
// The lines the Markdown and the ANSI writer lay a post out in: a quote's "> ", a list item's
// "- " and indentation, blocks on lines of their own. What a line holds inside is the
// subclass's.

#include <algorithm>

#include "parse/text.h"
#include "render/bbcode_values.h"
#include "render/bbcode_walk.h"
#include "render/discord_markup.h"

namespace zindral::discord {

class LineWriter : public bbcode::Visitor {
 public:
  Text Result() {
    if (lineStarted_) LineEnding();  // the last line closes what it opened, without a line break
    return std::move(out_);
  }

  void Break() override {
    if (afterBlock_) {
      afterBlock_ = false;
      return;
    }
    if (bullet_ && !lineStarted_) return;  // an item's text starts on the bullet's line
    if (quoteDepth_ > 0) BeginLine();      // an empty line inside a quote stays in it
    EndLine();
  }

  void Open(const Tag& tag, bool reopened) override {
    switch (tag.kind) {
      case Kind::Quote:
        if (reopened) {
          ++quoteDepth_;
          break;
        }
        BlockStart();
        // Two quotes one after the other would read as one.
        if (quoteDepth_ == 0 && lastLineQuoted_) out_ += U'\n';
        ++quoteDepth_;
        if (const TextView name = bbcode::QuoteName(tag); !name.empty()) {
          BeginLine();
          QuoteNameLine(name);
          EndLine();
        }
        break;
      case Kind::List:
        if (!reopened) BlockStart();
        ++listDepth_;
        break;
      case Kind::Item:
        if (reopened) break;
        BlockStart();
        bullet_ = true;
        break;
      default:
        OpenInline(tag, reopened);
    }
  }

  void Close(const Tag& tag, bool reopening) override {
    switch (tag.kind) {
      case Kind::Quote:
        if (!reopening) BlockEnd();
        --quoteDepth_;
        break;
      case Kind::List:
        if (!reopening) BlockEnd();
        --listDepth_;
        bullet_ = false;
        break;
      case Kind::Item:
        break;
      default:
        CloseInline(tag, reopening);
    }
  }

  void Code(TextView content) override {
    if (std::all_of(content.begin(), content.end(), IsBreak)) return;
    BlockStart();
    CodeStart();
    size_t line = 0;
    for (size_t i = 0; i <= content.size(); ++i) {
      if (i < content.size() && !IsBreak(content[i])) continue;
      BeginLine();
      CodeLine(content.substr(line, i - line));
      EndLine();
      if (i + 1 < content.size() && content[i] == U'\r' && content[i + 1] == U'\n') ++i;
      line = i + 1;
    }
    CodeEnd();
    BlockEnd();
  }

 protected:
  virtual void OpenInline(const Tag& tag, bool reopened) = 0;
  virtual void CloseInline(const Tag& tag, bool reopening) = 0;
  virtual void QuoteNameLine(TextView name) = 0;
  virtual void LineEnding() = 0;  // before a line's "\n": close what the line opened
  virtual void CodeStart() = 0;
  virtual void CodeLine(TextView line) = 0;
  virtual void CodeEnd() = 0;

  // The line's prefix, once, before its first character.
  void BeginLine() {
    if (lineStarted_) return;
    lineStarted_ = true;
    afterBlock_ = false;
    lineHasText_ = false;
    backticks_ = 0;
    lineQuoted_ = quoteDepth_ > 0;
    if (lineQuoted_) out_ += U"> ";
    if (listDepth_ > 0) {
      for (int level = 1; level < listDepth_; ++level) out_ += U"  ";
      out_ += bullet_ ? U"- " : U"  ";
      bullet_ = false;
    }
    lineBody_ = out_.size();
  }

  void EndLine() {
    LineEnding();
    out_ += U'\n';
    lastLineQuoted_ = lineStarted_ && lineQuoted_;
    lineStarted_ = false;
  }

  void BlockStart() {
    if (lineStarted_) EndLine();
    afterBlock_ = false;
  }

  void BlockEnd() {
    if (lineStarted_) EndLine();
    afterBlock_ = true;
  }

  // A character for inside a ``` block: a third backtick in a row gets a zero-width space
  // before it, as three would end the block.
  void CodeChar(char32_t c) {
    if (c == U'`') {
      if (++backticks_ == 3) {
        out_ += kZeroWidthSpace;
        backticks_ = 1;
      }
    } else {
      backticks_ = 0;
    }
    out_ += bbcode::Unprintable(c) ? U'\uFFFD' : c;
  }

  Text out_;
  int quoteDepth_ = 0;
  int listDepth_ = 0;
  bool lineStarted_ = false;     // the line's prefix is written
  bool lineHasText_ = false;     // a character of the post is on the line
  bool lineQuoted_ = false;      // the line has "> "
  bool lastLineQuoted_ = false;  // the line before had "> "
  bool afterBlock_ = false;      // a block ended the line: the post's next line break is that one
  bool bullet_ = false;          // the next line starts a list item
  int backticks_ = 0;            // backticks in a row just written
  size_t lineBody_ = 0;          // where the line's text begins, behind its prefix
};
}  // namespace zindral::discord
