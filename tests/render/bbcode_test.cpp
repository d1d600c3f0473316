/*
 * Tests BBCodeToHtml, BBCodePage and WriteBBCodePage with posts written as UTF-8. Each fixed case
 * is compared exactly and also passed to WellFormed. WellFormed walks the HTML once with a stack
 * of open elements and fails on the first entity, tag, attribute or nesting it does not accept.
 * Floods, random posts, overlong words and deep nesting check that no input turns into stray
 * markup. The page tests check the whole page and that writing it in pieces gives the same bytes.
 */
#include "render/bbcode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "parse/codec.h"

namespace zindral {
namespace {

// The post goes from UTF-8 into the renderer's text and back, so the expected HTML can be written
// as byte strings.
std::string Html(const std::string& post) { return EncodeUtf8(BBCodeToHtml(DecodeUtf8(post))); }

// Well-formed in the sense a browser and an XML parser agree on: every "<" opens or closes an
// element of the renderer's own set with quoted attributes that hold no "<" or quote, elements
// close in order, every "&" starts one of the entities the escaping writes, and no ">" stands
// in text.
testing::AssertionResult WellFormed(const std::string& html) {
  // Any element name outside this list fails the check.
  static const std::vector<std::string> kElements = {"b",       "i",       "u",   "s", "span", "div", "blockquote",
                                                     "details", "summary", "pre", "a", "ul",   "li",  "br"};
  std::vector<std::string> open;
  size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    // Only the leading "&" is stepped over; the rest of a known entity is then read as plain text,
    // which holds no markup.
    if (c == '&') {
      bool known = false;
      for (const char* entity : {"&amp;", "&lt;", "&gt;", "&quot;", "&#39;"}) {
        if (html.compare(i, std::string(entity).size(), entity) == 0) known = true;
      }
      if (!known) return testing::AssertionFailure() << "bare & at " << i << " in " << html;
      ++i;
    } else if (c == '>') {
      return testing::AssertionFailure() << "bare > at " << i << " in " << html;
    } else if (c == '<') {
      // The name is the run of letters after "<" or "</". An empty name, as in "< " or "<1", is
      // not in the list and fails.
      size_t j = i + 1;
      const bool closing = j < html.size() && html[j] == '/';
      if (closing) ++j;
      size_t nameEnd = j;
      while (nameEnd < html.size() && std::isalpha(static_cast<unsigned char>(html[nameEnd]))) ++nameEnd;
      const std::string name = html.substr(j, nameEnd - j);
      if (std::find(kElements.begin(), kElements.end(), name) == kElements.end()) {
        return testing::AssertionFailure() << "unknown element <" << name << "> at " << i << " in " << html;
      }
      // Attributes: ( name="value")*
      size_t k = nameEnd;
      // Each attribute must be one space, then a name of letters or hyphens, then =" and a value
      // up to the next quote. The value may hold no "<" or ">".
      while (k < html.size() && html[k] == ' ') {
        ++k;
        while (k < html.size() && (std::isalpha(static_cast<unsigned char>(html[k])) || html[k] == '-')) ++k;
        if (html.compare(k, 2, "=\"") != 0) return testing::AssertionFailure() << "bad attribute in " << html;
        const size_t close = html.find('"', k + 2);
        if (close == std::string::npos) return testing::AssertionFailure() << "open attribute in " << html;
        const std::string value = html.substr(k + 2, close - k - 2);
        if (value.find('<') != std::string::npos || value.find('>') != std::string::npos) {
          return testing::AssertionFailure() << "markup in attribute in " << html;
        }
        k = close + 1;
      }
      // Right after the attributes the next character must be ">", so extra spaces or a "/>" fail.
      if (k >= html.size() || html[k] != '>') return testing::AssertionFailure() << "unclosed tag in " << html;
      // A closer must match the innermost open element, which enforces proper nesting.
      if (closing) {
        if (open.empty() || open.back() != name) {
          return testing::AssertionFailure() << "</" << name << "> closes " << (open.empty() ? "nothing" : open.back())
                                             << " in " << html;
        }
        open.pop_back();
      } else if (name != "br") {
        if (name == "li" && (open.empty() || open.back() != "ul")) return testing::AssertionFailure() << "li outside ul";
        if (name == "a" && std::find(open.begin(), open.end(), "a") != open.end()) {
          return testing::AssertionFailure() << "link in link in " << html;
        }
        open.push_back(name);
      }
      i = k + 1;
    } else {
      ++i;
    }
  }
  // Anything left on the stack at the end was never closed.
  if (!open.empty()) return testing::AssertionFailure() << "<" << open.back() << "> left open in " << html;
  return testing::AssertionSuccess();
}

struct Case {
  const char* post;
  const char* html;
};

// Each case must match its HTML exactly and also pass WellFormed.
void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const std::string html = Html(c.post);
    EXPECT_EQ(html, c.html) << "post: " << c.post;
    EXPECT_TRUE(WellFormed(html));
  }
}

// Tag names ignore case. Sizes 1 and 200 come out as 8pt and 32pt, while 1000, a negative number,
// a missing value or a value with a unit leave the whole tag as text.
TEST(BBCode, InlineTags) {
  ExpectCases({
      {"[b]fett[/b] [i]kursiv[/i] [u]unter[/u] [s]durch[/s]",
       "<b>fett</b> <i>kursiv</i> <u>unter</u> <s>durch</s>"},
      {"[B]x[/b][I]y[/I]", "<b>x</b><i>y</i>"},
      {"[size=12]x[/size]", "<span style=\"font-size:12pt\">x</span>"},
      {"[SIZE=1]x[/size][size=200]y[/size]",
       "<span style=\"font-size:8pt\">x</span><span style=\"font-size:32pt\">y</span>"},
      {"[size=1000]x[/size]", "[size=1000]x[/size]"},
      {"[size=-3]x[/size]", "[size=-3]x[/size]"},
      {"[size]x[/size]", "[size]x[/size]"},
      {"[size=12pt]x[/size]", "[size=12pt]x[/size]"},
  });
}

// Hex colours of three or six digits and named colours are lowercased and written twice: as the
// --bb-c property on an outer span and as color on an inner span of class bb-color. Anything else
// stays text, with its quotes escaped.
TEST(BBCode, Colours) {
  ExpectCases({
      {"[color=#C0392B]x[/color]", "<span style=\"--bb-c:#c0392b\"><span class=\"bb-color\" style=\"color:#c0392b\">x</span></span>"},
      {"[color=#F00]x[/color]", "<span style=\"--bb-c:#f00\"><span class=\"bb-color\" style=\"color:#f00\">x</span></span>"},
      {"[COLOR=DarkRed]x[/Color]", "<span style=\"--bb-c:darkred\"><span class=\"bb-color\" style=\"color:darkred\">x</span></span>"},
      {"[color=rebeccapurple]x[/color]",
       "<span style=\"--bb-c:rebeccapurple\"><span class=\"bb-color\" style=\"color:rebeccapurple\">x</span></span>"},
      // Anything that is no plain colour stays text.
      {"[color=#12345]x[/color]", "[color=#12345]x[/color]"},
      {"[color=#GGGGGG]x[/color]", "[color=#GGGGGG]x[/color]"},
      {"[color=notacolour]x[/color]", "[color=notacolour]x[/color]"},
      {"[color=red;background:url(x)]x[/color]", "[color=red;background:url(x)]x[/color]"},
      {"[color=\"red\" onmouseover=\"x\"]y[/color]",
       "[color=&quot;red&quot; onmouseover=&quot;x&quot;]y[/color]"},
      {"[color=expression(alert(1))]x[/color]", "[color=expression(alert(1))]x[/color]"},
      {"[color= red]x[/color]", "[color= red]x[/color]"},
      {"[color]x[/color]", "[color]x[/color]"},
  });
}

// Line breaks right after list and item tags vanish, while one inside an item's text becomes
// "<br>\n". An item outside a list and a numbered list stay text. Text in a list before any item
// stays inside the ul.
TEST(BBCode, Blocks) {
  ExpectCases({
      {"[center]a[/center][left]b[/left][right]c[/right]",
       "<div style=\"text-align:center\">a</div><div style=\"text-align:left\">b</div>"
       "<div style=\"text-align:right\">c</div>"},
      {"[quote]x[/quote]", "<blockquote class=\"bb-quote\"><div class=\"bb-quote-by\">Zitat:</div>x</blockquote>"},
      {"[quote=Anna]x[/quote]",
       "<blockquote class=\"bb-quote\"><div class=\"bb-quote-by\">Anna schrieb:</div>x</blockquote>"},
      {"[quote=\"<Bob> & Co\"]x[/quote]",
       "<blockquote class=\"bb-quote\"><div class=\"bb-quote-by\">&lt;Bob&gt; &amp; Co schrieb:</div>x</blockquote>"},
      {"[spoiler]x[/spoiler]", "<details class=\"bb-spoiler\"><summary>Spoiler</summary>x</details>"},
      {"[spoiler=Flotten 'alle']x[/spoiler]",
       "<details class=\"bb-spoiler\"><summary>Flotten &#39;alle&#39;</summary>x</details>"},
      {"[list]\r\n[*]eins\r\n[*][b]zwei[/b]\r\n[/list]", "<ul><li>eins</li><li><b>zwei</b></li></ul>"},
      {"[list][*]a\r\nb[/list]", "<ul><li>a<br>\nb</li></ul>"},
      {"[*]kein Punkt", "[*]kein Punkt"},
      {"[list]a[/list]", "<ul>a</ul>"},
      // An item ends what was open in the last one; its closer then has nothing left to close.
      {"[list][*][b]a[*]b[/b][/list]", "<ul><li><b>a</b></li><li>b</li></ul>"},
      {"[list][*][b]a[*][b]b[/b][/b]c[/list]", "<ul><li><b>a</b></li><li><b>b</b>c</li></ul>"},
      {"[list][*]a[list][*]b[/list][*]c[/list]", "<ul><li>a<ul><li>b</li></ul></li><li>c</li></ul>"},
      {"[list=1][*]a[/list]", "[list=1][*]a[/list]"},
  });
}

// Inside code nothing is parsed: tags stay literal, markup is escaped and CR LF becomes a bare
// "\n" without "<br>". The first closer, in any case, ends the block. An unclosed code tag stays
// text while the tags after it still work. A "[/b]" inside code does not close the outer bold.
TEST(BBCode, CodeHoldsNoTags) {
  ExpectCases({
      {"[code][b]x[/b] <a>\r\n y[/code]", "<pre class=\"bb-code\">[b]x[/b] &lt;a&gt;\n y</pre>"},
      {"[CODE]a[/Code]b[/code]", "<pre class=\"bb-code\">a</pre>b[/code]"},
      {"[code]offen [b]x[/b]", "[code]offen <b>x</b>"},
      {"[b][code]x[/b][/code][/b]", "<b><pre class=\"bb-code\">x[/b]</pre></b>"},
  });
}

// Only http and https addresses with a host become links, with the scheme in any case. Non-ASCII
// characters are percent-encoded as UTF-8, and "&" is escaped in both href and text.
TEST(BBCode, Links) {
  ExpectCases({
      {"[url]https://example.org/a?b=1&c=2[/url]",
       "<a href=\"https://example.org/a?b=1&amp;c=2\" rel=\"nofollow noopener noreferrer\">"
       "https://example.org/a?b=1&amp;c=2</a>"},
      {"[url=http://example.org]die [b]Seite[/b][/url]",
       "<a href=\"http://example.org\" rel=\"nofollow noopener noreferrer\">die <b>Seite</b></a>"},
      {"[URL=HTTPS://Example.org/x]y[/URL]",
       "<a href=\"HTTPS://Example.org/x\" rel=\"nofollow noopener noreferrer\">y</a>"},
      {"[url=https://bücher.de/ö]x[/url]",
       "<a href=\"https://b%C3%BCcher.de/%C3%B6\" rel=\"nofollow noopener noreferrer\">x</a>"},
      // Other schemes, broken addresses and anything that could leave the attribute stay text.
      {"[url=javascript:alert(1)]x[/url]", "[url=javascript:alert(1)]x[/url]"},
      {"[url]javascript:alert(1)[/url]", "[url]javascript:alert(1)[/url]"},
      {"[url=data:text/html,x]x[/url]", "[url=data:text/html,x]x[/url]"},
      {"[url=//example.org]x[/url]", "[url=//example.org]x[/url]"},
      {"[url=http://]x[/url]", "[url=http://]x[/url]"},
      {"[url=http:///x]x[/url]", "[url=http:///x]x[/url]"},
      {"[url=http://x.de\" onclick=\"y]x[/url]", "[url=http://x.de&quot; onclick=&quot;y]x[/url]"},
      {"[url]http://x.de/a b[/url]", "[url]http://x.de/a b[/url]"},
      {"[url]http://x.de/<script>[/url]", "[url]http://x.de/&lt;script&gt;[/url]"},
      {"[url]http://x.de", "[url]http://x.de"},
      // No link inside a link.
      {"[url=http://a.de]x [url=http://b.de]y[/url][/url]",
       "<a href=\"http://a.de\" rel=\"nofollow noopener noreferrer\">x [url=http://b.de]y</a>[/url]"},
      {"[url=http://a.de][url]http://b.de[/url][/url]",
       "<a href=\"http://a.de\" rel=\"nofollow noopener noreferrer\">http://b.de</a>"},
  });
}

// CR LF, LF and a lone CR each give one "<br>\n". The markup characters become entities, so an
// "&amp;" already in the post is escaped again. The control characters 0x01 and 0x7F become
// U+FFFD.
TEST(BBCode, LineBreaksAndEscaping) {
  ExpectCases({
      {"a\r\nb\nc\rd", "a<br>\nb<br>\nc<br>\nd"},
      {"\r\n\r\n", "<br>\n<br>\n"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"\"onload=x' &amp;", "&quot;onload=x&#39; &amp;amp;"},
      {"[b]<Spieler>[/b]", "<b>&lt;Spieler&gt;</b>"},
      {"a\x01" "b\x7f", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
      {"Kampf um 11-25 § ä ß", "Kampf um 11-25 § ä ß"},
      {"", ""},
  });
}

// Unknown tags, tags with spaces or stray values, closers without openers and openers never closed
// all stay as typed. In "[b]a[b]b[/b]" the closer pairs with the nearer opener and the first stays
// text. Closing an outer tag closes the inner ones and opens them again after it.
TEST(BBCode, BrokenTagsStayText) {
  ExpectCases({
      {"[img]x[/img] [b ]y[/b ] [/b] [b", "[img]x[/img] [b ]y[/b ] [/b] [b"},
      {"[b]nie zu", "[b]nie zu"},
      {"ohne Anfang[/i]", "ohne Anfang[/i]"},
      {"[b=1]x[/b]", "[b=1]x[/b]"},
      {"[/b=1]", "[/b=1]"},
      {"[/*]", "[/*]"},
      {"[b]a[b]b[/b]", "[b]a<b>b</b>"},
      {"[[b]]x[/b]]", "[<b>]x</b>]"},
      {"[color=red\r\n]x[/color]", "[color=red<br>\n]x[/color]"},
      // Closed across each other: closed and opened again.
      {"[b]a[i]b[/b]c[/i]", "<b>a<i>b</i></b><i>c</i>"},
      {"[b][i][u]x[/b]y[/u]z[/i]", "<b><i><u>x</u></i></b><i><u>y</u>z</i>"},
      {"[quote][b]x[/quote]y[/b]",
       "<blockquote class=\"bb-quote\"><div class=\"bb-quote-by\">Zitat:</div><b>x</b></blockquote><b>y</b>"},
      {"[b][list][*]x[/b]y[/list]", "<b><ul><li>x</li></ul></b><ul><li>y</li></ul>"},
      {"[list][*][b]x[/list]y[/b]", "<ul><li><b>x</b></li></ul><b>y</b>"},
  });
}

// A hundred nested bold tags go past kMaxBBCodeDepth. Exactly that many "<b>" appear, and the
// openers beyond the limit, next to the "x", stay text.
TEST(BBCode, DeepNestingShowsTheDeeperTagsAsText) {
  std::string post;
  for (int i = 0; i < 100; ++i) post += "[b]";
  post += "x";
  for (int i = 0; i < 100; ++i) post += "[/b]";
  const std::string html = Html(post);
  EXPECT_TRUE(WellFormed(html));
  size_t opened = 0;
  for (size_t at = html.find("<b>"); at != std::string::npos; at = html.find("<b>", at + 1)) ++opened;
  EXPECT_EQ(opened, static_cast<size_t>(kMaxBBCodeDepth));
  EXPECT_NE(html.find("[b]x"), std::string::npos);  // the innermost are text
}

// Each unit repeated 3000 times must still give well-formed HTML, whether it opens, closes or
// crosses tags or leaves them unfinished.
TEST(BBCode, FloodsStayWellFormed) {
  for (const char* unit : {"[b]", "[/b]", "[b][i][/b]", "[list][*]", "[code]", "[url]", "[quote=", "[color=red]",
                           "[url=http://x.de][url]", "[b][list][*][/b]"}) {
    std::string post;
    for (int i = 0; i < 3000; ++i) post += unit;
    EXPECT_TRUE(WellFormed(Html(post))) << unit;
  }
}

// Posts cut together from pieces of tags at random: whatever comes out must be well-formed and
// may hold no "<" that the post brought in.
TEST(BBCode, RandomPostsStayWellFormed) {
  const std::vector<std::string> pieces = {
      "[b]", "[/b]", "[i]", "[/i]", "[u]", "[/U]", "[s]", "[/s]", "[size=14]", "[/size]", "[color=red]",
      "[color=#00ff00]", "[/color]", "[center]", "[/center]", "[right]", "[/right]", "[quote]", "[quote=A]",
      "[/quote]", "[spoiler]", "[spoiler=T]", "[/spoiler]", "[code]", "[/code]", "[url]", "http://x.de",
      "[url=https://y.de]", "[/url]", "[list]", "[*]", "[/list]", "\r\n", "\n", "x", "<", ">", "&", "\"", "'",
      "[", "]", "=", "/", "ä", "[img]"};
  // A fixed seed makes every run draw the same 3000 posts, so a failing post printed by the
  // assertion can be reproduced.
  std::mt19937 random(20261217);
  std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
  // Each post has 0 to 60 pieces. ASSERT stops at the first failure, so one bad post is reported
  // rather than a flood of them.
  std::uniform_int_distribution<int> length(0, 60);
  for (int n = 0; n < 3000; ++n) {
    std::string post;
    for (int k = length(random); k > 0; --k) post += pieces[pick(random)];
    const std::string html = Html(post);
    ASSERT_TRUE(WellFormed(html)) << "post: " << post;
  }
}

// A word longer than any board shows (a crafted name of megabytes) is cut with "…", also when
// tags stand inside it; shorter words, and what follows a blank, stay whole.
TEST(BBCode, LongWordsAreCut) {
  // Words are cut after 200 characters with "…". Tags do not break a word, so 150 a's in bold
  // followed by 80 c's keep only 50 c's. A blank or a line break starts a new word.
  const std::string word200(200, 'a');
  const std::string huge(400000, 'x');
  EXPECT_EQ(word200 + " b", Html(word200 + " b"));
  EXPECT_EQ(std::string(200, 'x') + "\u2026 tail", Html(huge + " tail"));
  EXPECT_EQ("<b>" + std::string(150, 'a') + "</b>" + std::string(50, 'c') + "\u2026 d",
            Html("[b]" + std::string(150, 'a') + "[/b]" + std::string(80, 'c') + " d"));
  EXPECT_EQ(std::string(200, 'x') + "\u2026<br>\nnext", Html(huge + "\nnext"));
}

TEST(BBCode, PageWrapsTheFragment) {
  const std::string page = EncodeUtf8(BBCodePage(U"[b]Sieg[/b] über <Beta>"));
  // rfind at position 0 checks that the page begins with the doctype line.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(page.find("prefers-color-scheme: dark"), std::string::npos);
  EXPECT_NE(page.find("default-src 'none'"), std::string::npos);  // nothing in a post can run
  EXPECT_NE(page.find("<div class=\"post\">\n<b>Sieg</b> über &lt;Beta&gt;\n</div>"), std::string::npos);
  // The slice skips "<body>" and the one character after it, 7 in all, so WellFormed sees only the
  // wrapped post.
  const size_t body = page.find("<body>");
  EXPECT_TRUE(WellFormed(page.substr(body + 7, page.find("</body>") - body - 7)));
}

// The page written piece by piece (zindral-cli --html) is the page made whole, byte for byte,
// also where a long text, a CR LF pair or a character of several UTF-8 bytes meets the end of a
// piece; a piece holds the HTML of some 64 K to 128 K characters of the post, never the page.
TEST(BBCode, PageWrittenInPiecesIsThePageMadeWhole) {
  // The piece brings quotes, markup characters, a CJK letter, an emoji of four UTF-8 bytes and CR
  // LF pairs. Repeated past 300000 characters, it spans many pieces.
  const Text piece = U"[b]\"Sieg\"[/b] über <Beta>\r\n[quote=\u65E5]\U0001F600 & mehr[/quote]\r\n";
  Text many;
  while (many.size() < 300000) many += piece;
  Text plain(70000, U'x');
  plain += U"\r\n\"\"";
  // With 65535 characters in front, the CR of the pair is the 65536th character and its LF the
  // 65537th.
  Text pairAtTheEdge(65535, U'y');
  pairAtTheEdge += U"\r\n" + Text(70000, U'"');
  // The empty post and the short one check that the page frame alone is also written the same in
  // pieces.
  for (const Text& post : {Text(), Text(U"[b]Sieg[/b]"), many, plain, pairAtTheEdge, Text(200000, U'<')}) {
    std::string written;
    size_t largest = 0;
    WriteBBCodePage(post, [&](std::string_view utf8) {
      written += utf8;
      largest = std::max(largest, utf8.size());
    });
    EXPECT_TRUE(written == EncodeUtf8(BBCodePage(post))) << post.size();
    // No single piece may reach 1 MiB, whatever the post's length.
    EXPECT_LT(largest, size_t{1} << 20) << post.size();
  }
}

}  // namespace
}  // namespace zindral
