// A Discord message cut into parts: see DiscordParts in render/discord.h.

#include "render/discord.h"

#include <algorithm>
#include <vector>

#include "render/discord_markup.h"

namespace zindral {

namespace {

using namespace discord;

class PartWriter {
 public:
  explicit PartWriter(size_t limit) : limit_(limit) {}

  void Line(TextView line) {
    const size_t fence = FenceAt(line);
    if (inCode_ && fence != TextView::npos) {
      if (Fits(line, false)) {
        Put(line);
      } else {  // the block ends with the part
        Flush(true, false);
      }
      inCode_ = false;
      return;
    }
    if (!inCode_ && fence != TextView::npos && line.find(kFence, fence + 3) == TextView::npos) {
      OpenBlock(line, fence);
      return;
    }
    if (line.empty() && (!HasContent() || (inCode_ && !codeContent_))) return;
    Add(line, inCode_);
    if (inCode_) codeContent_ = true;
  }

  std::vector<Text> Finish() {
    Flush(false);
    return std::move(parts_);
  }

 private:
  // A piece of a line that is cut: it ends before line[at], a blank after it is skipped, and
  // the next piece starts with the colour in force.
  struct Cut {
    size_t at = 0;      // in the window
    size_t skip = 0;
    TextView carry;
    size_t resume = 0;  // in the line: where the next piece starts
  };

  // A token without markup longer than a part, a link's address or a run of markers that
  // switches nothing, is cut, and its pieces would be read as markup: the markers in it get a
  // backslash, so that they show as they did. line[escapeFrom_, escapeTo_) is that token, read
  // character by character.
  bool InEscapedToken(size_t j) const { return j >= escapeFrom_ && j < escapeTo_; }
  bool Escaped(TextView line, size_t j) const {
    return InEscapedToken(j) && IsMarkerChar(line[j]);
  }
  // line from pos on, with those backslashes, until out holds size characters.
  void AppendLine(Text& out, TextView line, size_t pos, size_t size) const {
    for (size_t j = pos; j < line.size() && out.size() < size; ++j) {
      if (Escaped(line, j)) out += U'\\';
      out += line[j];
    }
  }

  // A ``` block starts. A part that ends inside it closes it with close_ and the next part
  // opens it again with reopen_, the opening fence with an item's "- " as blanks. Where a list
  // indents the fences so deep that two would take half a part, all of them keep only the
  // "> " (the opening fence its "- " too).
  void OpenBlock(TextView line, size_t fence) {
    Text opening(line);
    if (fence >= 2 && line.substr(fence - 2, 2) == U"- ") opening[fence - 2] = U' ';
    if (2 * (opening.size() + 1 + fence + kFence.size() + 1) > limit_) {
      const TextView quote = QuotePrefix(line);
      const bool bullet = fence >= 2 && line.substr(fence - 2, 2) == U"- ";
      opening = Text(quote) + Text(line.substr(fence));
      reopen_ = opening;
      close_ = Text(quote) + Text(kFence);
      if (bullet) opening.insert(quote.size(), U"- ");
    } else {
      reopen_ = opening;
      close_ = opening.substr(0, fence) + Text(kFence);
      opening = Text(line);
    }
    Add(opening, true);
    inCode_ = true;
    codeContent_ = false;
    fenceStart_ = lastLineStart_;
  }

  size_t Used(bool codeAfter) const {
    return cur_.size() + (cur_.empty() ? 0 : 1) + (codeAfter ? 1 + close_.size() : 0);
  }

  // Room for one more line in the part, keeping space for closing a block open behind it, and
  // a spoiler's "||" to close and to open again. The first measure of what fits; Size is the
  // exact one.
  size_t Room(bool codeAfter) const {
    const size_t used = Used(codeAfter) + (spans_.Has(Span::Spoiler) ? 4 : 0);
    return used >= limit_ ? 0 : limit_ - used;
  }

  // What Put writes before a line's text to open again the spans the last part closed: the
  // markers behind the "> ", or right before the ``` of a fence (a spoiler only; the others
  // wait for the text behind the block). Nothing before a line without text.
  Text Reopeners(TextView line) const {
    Text out;
    if (inCode_ || shown_ == spans_.size()) return out;
    if (FenceAt(line) != TextView::npos) {
      if (spans_.Has(Span::Spoiler, shown_)) out = MarkerOf(Span::Spoiler);
      return out;
    }
    const TextView text = line.substr(QuotePrefix(line).size());
    if (text.empty()) return out;
    spans_.AppendOpeners(out, shown_);
    if (RunsInto(out, text)) out += kZeroWidthSpace;
    return out;
  }

  // What Flush writes behind text to close the spans open there.
  static Text Closers(TextView text, const OpenSpans& spans, size_t count) {
    Text out;
    spans.AppendClosers(out, count);
    if (RunsInto(text, out)) out.insert(out.begin(), kZeroWidthSpace);
    return out;
  }

  // The part's length with line put whole, if the part ended behind it.
  size_t Size(TextView line, bool codeAfter) const {
    OpenSpans after = spans_;
    if (!inCode_ && FenceAt(line) == TextView::npos) after.Read(line);
    return Used(codeAfter) + Reopeners(line).size() + line.size() + Closers(line, after, after.size()).size();
  }

  // Whether line goes into the part whole. An empty line always does: a part drops the empty
  // lines at its end.
  bool Fits(TextView line, bool codeAfter) const {
    return line.empty() || (line.size() <= Room(codeAfter) && Size(line, codeAfter) <= limit_);
  }

  void Put(TextView line) {
    if (!cur_.empty()) cur_ += U'\n';
    lastLineStart_ = cur_.size();
    if (inCode_) {
      cur_ += line;
      return;
    }
    const size_t fence = FenceAt(line);
    const Text reopeners = Reopeners(line);
    if (!reopeners.empty()) {
      const size_t at = fence != TextView::npos ? fence : QuotePrefix(line).size();
      cur_ += line.substr(0, at);
      if (reopenedAt_ == Text::npos) reopenedAt_ = cur_.size();
      cur_ += reopeners;
      if (fence != TextView::npos) {
        spans_.MoveTo(Span::Spoiler, shown_);
        ++shown_;
      } else {
        shown_ = spans_.size();
      }
      cur_ += line.substr(at);
    } else {
      cur_ += line;
    }
    if (fence == TextView::npos && shown_ == spans_.size()) {
      spans_.Read(line);
      shown_ = spans_.size();
    }
  }

  bool HasContent() const { return cur_.size() > header_; }

  void Add(TextView line, bool codeAfter) {
    if (Fits(line, codeAfter)) {
      Put(line);
      return;
    }
    if (HasContent()) {
      Flush(true);
      if (Fits(line, codeAfter)) {
        Put(line);
        return;
      }
    }
    CutLine(line, codeAfter);
  }

  // A line longer than a part, in pieces; each but the first starts with the line's "> " and
  // the colour in force.
  void CutLine(TextView line, bool codeAfter) {
    const TextView prefix = QuotePrefix(line);
    const bool code = inCode_ || FenceAt(line) != TextView::npos;
    OpenSpans atEnd = spans_;
    if (!code) atEnd.Read(line);
    escapeFrom_ = escapeTo_ = 0;
    Text head, window;
    size_t pos = 0;  // what of the line is in parts already
    while (true) {
      size_t rest = head.size() + line.size() - pos;
      if (rest <= Room(codeAfter)) {
        for (size_t j = std::max(pos, escapeFrom_); j < escapeTo_; ++j) rest += Escaped(line, j);
      }
      if (rest <= Room(codeAfter)) {
        Text last = head;
        AppendLine(last, line, pos, rest);
        if (Used(codeAfter) + Reopeners(last).size() + rest + Closers(last, atEnd, atEnd.size()).size() <= limit_) {
          break;
        }
      }
      const size_t room = Room(codeAfter);
      const size_t minCut = std::max(head.size(), prefix.size());  // a piece holds some of the line
      Cut cut;
      for (bool escaping = false;;) {
        window = head;
        AppendLine(window, line, pos, head.size() + room + 1);
        cut = Choose(line, pos, window, head.size(), room, minCut, code, codeAfter);
        if (cut.at > 0 || escaping) break;
        escaping = true;  // a token longer than a part: cut it, escaped (Choose set the range)
      }
      Put(TextView(window).substr(0, cut.at));
      if (inCode_ || codeAfter) codeContent_ = true;
      Flush(true);
      pos = cut.resume;
      Text nextHead(prefix);
      nextHead += cut.carry;  // views window or line: copied before window changes
      head = std::move(nextHead);
    }
    Text last = head;
    AppendLine(last, line, pos, Text::npos);
    Put(last);
  }

  // Where the piece in window (head, then line from pos) ends. The place the cut has always
  // chosen: the last blank outside markup, else the last blank, else hard at the room. Taken
  // when the part can end there: the piece and the markers that close it fit, it ends neither
  // right behind a marker that opens a span nor right before one that closes a span (either
  // would leave an empty span, which Discord shows as text), and nothing is split, an escape,
  // a run of markers or an ANSI sequence. Else the last such place, in the same order. Where
  // there is none, a token without markup too long for a part is to be cut: at = 0 and the
  // range set.
  Cut Choose(TextView line, size_t pos, TextView window, size_t headSize, size_t room, size_t minCut, bool code,
             bool codeAfter) {
    const Cut first = FirstChoice(window, room, minCut);
    const size_t used = Used(codeAfter);
    const size_t budget = used >= limit_ ? 0 : limit_ - used;
    const TextView prefix = QuotePrefix(line);
    OpenSpans spans = spans_;
    const OpenSpans start = spans_;
    // The colour the head carries (a piece's head is the "> " and that).
    TextView sgr = headSize > prefix.size() ? window.substr(prefix.size(), headSize - prefix.size()) : TextView();
    const size_t reopen = Reopeners(window).size();
    bool lastOpened = false, lastRun = false;
    Cut blank, balancedBlank, hard;
    bool firstSound = false;
    size_t firstResume = 0;
    size_t tokenClose = 0, tokenFrom = 0, tokenTo = 0;  // the last token read: its closers, its place
    size_t plain = Text::npos, plainEnd = 0;  // a token without markup the piece can end in

    for (size_t j = pos, q = headSize; q <= room;) {  // j in line, q in window
      // Closers after a run of markers may need a zero-width space between.
      const size_t close = lastRun && !spans.empty() ? Closers(window.substr(0, q), spans, spans.size()).size()
                                                     : spans.MarkerLength();
      // Nor between a run and the zero-width space that keeps the next one apart.
      const bool afterGlue = lastRun && window[q - 1] == kZeroWidthSpace;
      if (q > minCut && !lastOpened && !afterGlue && reopen + q + close <= budget) {
        const TextView carry = code && !sgr.empty() && !IsReset(sgr) ? sgr : TextView();
        const bool plain = code || InEscapedToken(j);  // no markers here
        // A blank is skipped: the next piece starts behind it.
        const bool atBlank = j < line.size() && IsBlank(line[j]) &&
                             !(!plain && j + 1 < line.size() && spans.WouldClose(line, j + 1));
        if (atBlank) {
          blank = {q, 1, carry, j + 1};
          if (spans == start && carry.empty()) balancedBlank = blank;
        }
        const bool closes = !plain && j < line.size() && spans.WouldClose(line, j);
        if (!closes) hard = {q, 0, carry, j};
        // A carried colour that the next piece sets anew right away does no harm.
        const size_t resume = j + first.skip;
        const bool carryKept = first.carry == carry || (code && resume < line.size() && line[resume] == kEsc);
        if (q == first.at && carryKept && (first.skip == 1 ? atBlank : !closes)) {
          firstSound = true;
          firstResume = j + first.skip;
        }
      }
      if (j >= line.size()) break;
      size_t next = j + 1;
      tokenClose = spans.MarkerLength();
      tokenFrom = q;
      lastOpened = false;
      lastRun = false;
      if (code) {
        if (line[j] == kEsc) {
          next = SequenceEnd(line, j);
          sgr = line.substr(j, next - j);
        }
      } else if (!InEscapedToken(j)) {
        bool closed = false;
        next = spans.Step(line, j, lastOpened, closed);
        lastRun = IsMarkerChar(line[j]);
        // A token without markup (a link's address, a run that switches nothing) the piece can
        // end inside.
        const bool plainToken = line[j] == U']' ? next > j + 1 : lastRun && OpenSpans::TextRun(line[j], next - j);
        const size_t from = std::max(q, minCut) + 1, to = std::min(q + next - j - 1, room);
        if (plainToken && from <= to && reopen + from + tokenClose <= budget) {
          plain = j;
          plainEnd = line[j] == U']' ? next - 1 : next;  // a link's ")" stays
        }
      }
      q += next - j + Escaped(line, j);
      tokenTo = q;
      j = next;
    }
    if (firstSound) return {first.at, first.skip, first.carry, firstResume};
    if (balancedBlank.at > 0) return balancedBlank;
    if (blank.at > 0) return blank;
    if (hard.at > 0) return hard;
    // Nothing fits but a piece of a token. One without markup is cut, escaped (the range is
    // set, at = 0); anything else where the room ends, with room for what closes the part.
    if (plain != Text::npos) {
      escapeFrom_ = plain;
      escapeTo_ = plainEnd;
      return {};
    }
    const size_t closing = reopen + tokenClose + 1;  // a zero-width space may go before the closers
    size_t inside = std::min({room, tokenTo - 1, budget > closing ? budget - closing : 0});
    size_t slashes = 0;  // not between a backslash and what it escapes
    while (slashes < inside && window[inside - 1 - slashes] == U'\\') ++slashes;
    inside -= slashes % 2;
    if (inside <= std::max(minCut, tokenFrom)) {  // before the token, else where the cut always went
      inside = tokenFrom > minCut ? tokenFrom : std::min(first.at, window.size());
    }
    size_t j = pos;
    for (size_t q = headSize; q < inside; ++j) q += 1 + Escaped(line, j);
    return {inside, 0, {}, j};
  }

  // The place the cut has always chosen.
  static Cut FirstChoice(TextView window, size_t room, size_t minCut) {
    MarkupScan scan;
    size_t blank = 0, balancedBlank = 0, hard = 0;
    TextView sgrAtBlank, sgrAtHard;
    size_t i = QuotePrefix(window).size();
    while (i < window.size() && i <= room) {
      if (IsBlank(window[i]) && i > minCut) {
        blank = i;
        sgrAtBlank = scan.Coloured() ? scan.LastSgr() : TextView();
        if (scan.Balanced()) balancedBlank = i;
      }
      const size_t next = scan.Step(window, i);
      if (next > room) break;  // the piece would end inside an escape or a sequence
      i = hard = next;
      sgrAtHard = scan.Coloured() ? scan.LastSgr() : TextView();
    }
    if (balancedBlank > 0) return {balancedBlank, 1, {}};
    if (blank > 0) return {blank, 1, sgrAtBlank};
    if (hard > minCut) return {hard, 0, sgrAtHard};
    return {room, 0, {}};  // nothing better: hard at the room
  }

  // Ends the part: what it leaves open, a ``` block and the spans, is closed and opened again
  // in the next part (the block only when more follows it).
  void Flush(bool more, bool reopenBlock = true) {
    if (inCode_ && !codeContent_) cur_.resize(fenceStart_ == Text::npos ? 0 : fenceStart_);  // fence to the next part
    while (!cur_.empty() && cur_.back() == U'\n') cur_.pop_back();
    if (reopenedAt_ != Text::npos && cur_.size() <= reopenedAt_) shown_ = 0;  // the markers went with the fence
    if (inCode_ && codeContent_) {
      cur_ += U'\n';
      cur_ += close_;
    }
    if (!cur_.empty()) {
      cur_ += Closers(cur_, spans_, shown_);
      shown_ = 0;
      parts_.push_back(std::move(cur_));
    }
    cur_.clear();
    header_ = 0;
    fenceStart_ = Text::npos;
    reopenedAt_ = Text::npos;
    if (more && inCode_ && reopenBlock) {
      cur_ = reopen_;
      if (spans_.Has(Span::Spoiler, shown_)) {  // the spoiler hides the rest of the block too
        reopenedAt_ = FenceAt(cur_);
        cur_.insert(reopenedAt_, MarkerOf(Span::Spoiler));
        spans_.MoveTo(Span::Spoiler, shown_);
        ++shown_;
      }
      header_ = cur_.size();
      codeContent_ = false;
    }
  }

  size_t limit_;
  std::vector<Text> parts_;
  Text cur_;
  size_t header_ = 0;  // the reopening fence at the start of cur_
  bool inCode_ = false;
  bool codeContent_ = false;        // a line of the block is in the part
  size_t lastLineStart_ = 0;        // where the last line put begins in cur_
  size_t fenceStart_ = Text::npos;  // where the fence that opened the block begins, in this part
  Text reopen_, close_;             // the block's fence lines
  OpenSpans spans_;                 // the spans open behind the Markdown put so far
  size_t shown_ = 0;                // how many of them, from the first, are open in this part;
                                    // the next text opens the others again
  size_t reopenedAt_ = Text::npos;  // where the first of them was opened again in cur_
  size_t escapeFrom_ = 0, escapeTo_ = 0;  // the token of the line being cut that is escaped
};


}  // namespace

std::vector<Text> DiscordMessages(TextView post, DiscordForm form, size_t limit) {
  return DiscordParts(form == DiscordForm::Ansi ? BBCodeToAnsi(post) : BBCodeToMarkdown(post), limit);
}

std::vector<Text> DiscordParts(TextView message, size_t limit) {
  limit = std::max<size_t>(limit, 64);
  while (!message.empty() && IsBreak(message.front())) message.remove_prefix(1);
  while (!message.empty() && IsBreak(message.back())) message.remove_suffix(1);
  if (message.empty()) return {};
  if (message.size() <= limit) return {Text(message)};
  PartWriter parts(limit);
  size_t line = 0;
  for (size_t i = 0; i <= message.size(); ++i) {
    if (i < message.size() && message[i] != U'\n') continue;
    parts.Line(message.substr(line, i - line));
    line = i + 1;
  }
  return parts.Finish();
}

}  // namespace zindral
