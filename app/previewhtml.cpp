#include "app/previewhtml.h"

#include <optional>
#include <string>
#include <vector>

#include "render/bbcode_walk.h"

namespace zindral {

namespace {

using bbcode::Kind;
using bbcode::Tag;

const BoardColours kDark{.page = QStringLiteral("#18191a"),
                         .post = QStringLiteral("#242526"),
                         .border = QStringLiteral("#3e4042"),
                         .text = QStringLiteral("#e4e6eb"),
                         .link = QStringLiteral("#8ab4f8"),
                         .box = QStringLiteral("#2f3031"),
                         .boxBorder = QStringLiteral("#55585c"),
                         .boxTitle = QStringLiteral("#3a3b3c")};
const BoardColours kLight{.page = QStringLiteral("#e9ebee"),
                          .post = QStringLiteral("#ffffff"),
                          .border = QStringLiteral("#ccd0d5"),
                          .text = QStringLiteral("#1d2129"),
                          .link = QStringLiteral("#1a5fb4"),
                          .box = QStringLiteral("#f3f4f6"),
                          .boxBorder = QStringLiteral("#d0d4d9"),
                          .boxTitle = QStringLiteral("#e4e6eb")};

Text ToText(const QString& s) { return s.toStdU32String(); }

Text HtmlUrl(TextView value) {
  const std::optional<Text> url = bbcode::CheckedUrl(value);
  Text out;
  for (const char32_t c : *url) {
    if (c == U'&') out += U"&amp;";
    else out += c;
  }
  return out;
}

bool IsBlock(Kind k) {
  switch (k) {
    case Kind::Center:
    case Kind::Left:
    case Kind::Right:
    case Kind::Quote:
    case Kind::Spoiler:
    case Kind::List:
    case Kind::Item: return true;
    default: return false;
  }
}

class PreviewWriter final : public bbcode::Visitor {
 public:
  PreviewWriter(const BoardColours& colours, const std::set<int>& open, size_t postSize)
      : c_(colours), open_(open) {
    out_.reserve(postSize + postSize / 4 + 1024);
    // A box: one column, its rows parted by a line.
    boxOpen_ = U"<table width=\"100%\" cellspacing=\"0\" cellpadding=\"6\" border=\"1\" "
               U"style=\"border-collapse:collapse; border-style:solid; border-color:" +
               ToText(c_.boxBorder) + U"; background-color:" + ToText(c_.box) +
               U"; margin-top:4px; margin-bottom:4px\">";
    titleCell_ = U"<tr><td style=\"font-weight:bold; background-color:" + ToText(c_.boxTitle) + U"\">";
  }

  Text Html() {
    // A break at the very end shows no line of its own on a page either.
    pendingBreak_ = false;
    return std::move(out_);
  }

  void Plain(TextView text) override {
    if (Hidden()) return;
    FlushBreak();
    words_.Write(text, [&](TextView piece) { bbcode::AppendHtmlEscaped(out_, piece); });
  }

  // Held back until something follows: a break just before the end of a block shows no empty
  // line in a browser, where Qt would show one.
  void Break() override {
    if (Hidden()) return;
    words_.Break();
    FlushBreak();
    pendingBreak_ = true;
  }

  void Code(TextView content) override {
    if (Hidden()) return;
    FlushBreak();
    out_ += boxOpen_;
    out_ += U"<tr><td><pre style=\"margin:0\">";
    words_.Break();
    words_.Write(content, [&](TextView piece) { bbcode::AppendHtmlEscaped(out_, piece); });
    words_.Break();
    out_ += U"</pre></td></tr></table>";
  }

  void Link(TextView address) override {
    if (Hidden()) return;
    FlushBreak();
    out_ += U"<a href=\"" + HtmlUrl(address) + U"\">";
    bbcode::AppendHtmlEscaped(out_, address);
    out_ += U"</a>";
  }

  void Open(const Tag& t, bool reopened) override {
    if (t.kind == Kind::Spoiler) {
      int number = next_;
      if (reopened && !reopening_.empty()) {
        number = reopening_.back();
        reopening_.pop_back();
      } else {
        ++next_;
      }
      spoilers_.push_back(number);
      if (Hidden()) return;
      FlushBreak();
      const bool shown = open_.count(number) > 0;
      out_ += boxOpen_ + titleCell_;
      out_ += U"<a href=\"" + ToText(kSpoilerScheme) + U":" + Number(number) +
              U"\" style=\"color:" + ToText(c_.text) + U"; text-decoration:none\">";
      out_ += shown ? U"\u25BE " : U"\u25B8 ";
      if (const TextView title = bbcode::SpoilerTitle(t); !title.empty()) bbcode::AppendHtmlEscaped(out_, title);
      else out_ += U"Spoiler";
      out_ += U"</a></td></tr>";
      if (shown) {
        out_ += U"<tr><td>";
      } else {
        out_ += U"</table>";
        hiddenFrom_ = spoilers_.size();
      }
      return;
    }
    if (Hidden()) return;
    FlushBreak();
    switch (t.kind) {
      case Kind::B: out_ += U"<b>"; break;
      case Kind::I: out_ += U"<i>"; break;
      case Kind::U: out_ += U"<u>"; break;
      case Kind::S: out_ += U"<s>"; break;
      case Kind::Size:
        out_ += U"<span style=\"font-size:" + Number(*bbcode::PointSize(t.value)) + U"pt\">";
        break;
      case Kind::Color:
        out_ += U"<span style=\"color:" + *bbcode::CssColour(t.value) + U"\">";
        break;
      // Text after a closing <div> would run on in the same block; a table's cell ends it.
      case Kind::Center: out_ += AlignedBlock(U"center"); break;
      case Kind::Left: out_ += AlignedBlock(U"left"); break;
      case Kind::Right: out_ += AlignedBlock(U"right"); break;
      case Kind::Quote:
        out_ += boxOpen_ + titleCell_;
        if (const TextView name = bbcode::QuoteName(t); !name.empty()) {
          bbcode::AppendHtmlEscaped(out_, name);
          out_ += U" schrieb:";
        } else {
          out_ += U"Zitat:";
        }
        out_ += U"</td></tr><tr><td>";
        break;
      case Kind::Url: out_ += U"<a href=\"" + HtmlUrl(t.value) + U"\">"; break;
      case Kind::List: out_ += U"<ul>"; break;
      case Kind::Item: out_ += U"<li>"; break;
      case Kind::Spoiler:
      case Kind::Code: break;
    }
  }

  void Close(const Tag& t, bool reopening) override {
    if (t.kind == Kind::Spoiler) {
      const bool wasHidden = Hidden();
      const bool hiding = wasHidden && spoilers_.size() == hiddenFrom_;
      if (reopening) reopening_.push_back(spoilers_.back());
      spoilers_.pop_back();
      if (hiding) hiddenFrom_ = kNone;
      if (wasHidden) return;  // a closed spoiler's box ended with its title
      pendingBreak_ = false;
      out_ += U"</td></tr></table>";
      return;
    }
    if (Hidden()) return;
    if (IsBlock(t.kind)) pendingBreak_ = false;
    else FlushBreak();
    switch (t.kind) {
      case Kind::B: out_ += U"</b>"; break;
      case Kind::I: out_ += U"</i>"; break;
      case Kind::U: out_ += U"</u>"; break;
      case Kind::S: out_ += U"</s>"; break;
      case Kind::Size:
      case Kind::Color: out_ += U"</span>"; break;
      case Kind::Center:
      case Kind::Left:
      case Kind::Right:
      case Kind::Quote: out_ += U"</td></tr></table>"; break;
      case Kind::Url: out_ += U"</a>"; break;
      case Kind::List: out_ += U"</ul>"; break;
      case Kind::Item: out_ += U"</li>"; break;
      case Kind::Spoiler:
      case Kind::Code: break;
    }
  }

 private:
  static constexpr size_t kNone = SIZE_MAX;

  bool Hidden() const { return hiddenFrom_ != kNone; }

  void FlushBreak() {
    if (!pendingBreak_) return;
    out_ += U"<br>";
    pendingBreak_ = false;
  }

  static Text Number(int n) {
    const std::string digits = std::to_string(n);
    return Text(digits.begin(), digits.end());
  }

  static Text AlignedBlock(TextView align) {
    return U"<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr><td align=\"" +
           Text(align) + U"\">";
  }

  const BoardColours& c_;
  const std::set<int>& open_;
  Text out_;
  Text boxOpen_;
  Text titleCell_;
  bool pendingBreak_ = false;
  bbcode::LongWords words_;
  int next_ = 0;                 // the number of the next new spoiler
  std::vector<int> spoilers_;    // the numbers of the spoilers open in the walk, outermost first
  std::vector<int> reopening_;   // spoilers closed across another tag, to be opened again
  size_t hiddenFrom_ = kNone;    // the depth of the closed spoiler whose content is left out
};

}  // namespace

const BoardColours& ColoursOf(Board board) { return board == Board::Light ? kLight : kDark; }

QString PreviewHtml(TextView post, Board board, const std::set<int>& open) {
  const BoardColours& c = ColoursOf(board);
  PreviewWriter writer(c, open, post.size());
  bbcode::Walk(post, writer);
  const Text body = writer.Html();
  QString html = QStringLiteral(
                     "<html><head><style>a { color: %1; }</style></head>"
                     "<body style=\"color:%2\" bgcolor=\"%3\">"
                     "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"12\" border=\"1\" "
                     "style=\"border-collapse:collapse; border-style:solid; border-color:%4; "
                     "background-color:%5\"><tr><td>")
                     .arg(c.link, c.text, c.page, c.border, c.post);
  html += QString::fromUcs4(body.data(), static_cast<qsizetype>(body.size()));
  html += QStringLiteral("</td></tr></table></body></html>");
  return html;
}

}  // namespace zindral
