#include "render/bbcode_html.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "parse/codec.h"

namespace zindral {
namespace {

// The policy of a renderer that knows less than a browser (Qt's rich text, as the window's
// preview sets it): the same elements as the page's, in the forms it can show. The page's own
// forms are bbcode_test.cpp's.
class RichTextPolicy : public testing::Test {
 protected:
  // The post's HTML with the long markup of a box's table and its title cell shortened.
  std::string Html(const std::u32string& post) {
    std::string html = EncodeUtf8(PostHtml(post, policy_));
    for (const auto& [markup, name] :
         {std::pair<std::string, std::string>{"<table width=\"100%\" cellspacing=\"0\" cellpadding=\"6\" border=\"1\" "
                                              "style=\"border-collapse:collapse; border-style:solid; border-color:#bd; "
                                              "background-color:#bg; margin-top:4px; margin-bottom:4px\">",
                                              "{box}"},
          {"<tr><td style=\"font-weight:bold; background-color:#ti\">", "{title}"},
          {"<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">", "{block}"}}) {
      for (size_t at; (at = html.find(markup)) != std::string::npos;) html.replace(at, markup.size(), name);
    }
    return html;
  }

  std::set<int> open_{1};
  HtmlPolicy policy_{.tables = HtmlPolicy::TableColours{.background = U"#bg", .border = U"#bd", .title = U"#ti", .text = U"#tx"},
                     .colourProperty = false,
                     .linkRel = false,
                     .holdBreaks = true,
                     .openSpoilers = &open_,
                     .spoilerLink = U"s"};
};

TEST_F(RichTextPolicy, ElementsInTheFormsItCanShow) {
  const struct {
    std::u32string post;
    std::string html;
  } cases[] = {
      {U"[quote=Tarvok]a[/quote]", "{box}{title}Tarvok schrieb:</td></tr><tr><td>a</td></tr></table>"},
      {U"[center]m[/center]n", "{block}<tr><td align=\"center\">m</td></tr></table>n"},
      {U"[code]<k>[/code]", "{box}<tr><td><pre style=\"margin:0\">&lt;k&gt;</pre></td></tr></table>"},
      {U"[color=Red]c[/color] [url=http://a.b/?x&y]l[/url] [url]http://c.d[/url]",
       "<span style=\"color:red\">c</span> <a href=\"http://a.b/?x&amp;y\">l</a> <a href=\"http://c.d\">http://c.d</a>"},
      {U"[size=40][b]g[/b][/size]", "<span style=\"font-size:32pt\"><b>g</b></span>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Html(c.post), c.html) << EncodeUtf8(c.post);
}

// A break shows only where something follows it: not before a block's end, nor at the post's.
TEST_F(RichTextPolicy, BreaksAreHeldBack) {
  EXPECT_EQ(Html(U"a\nb\n"), "a<br>b");
  EXPECT_EQ(Html(U"[quote]a\n[/quote]b"), "{box}{title}Zitat:</td></tr><tr><td>a</td></tr></table>b");
  EXPECT_EQ(Html(U"[b]a\n[/b]"), "<b>a<br></b>");  // an inline end is no block's
}

// Spoilers are numbered in the order they open; only the open ones show their content, and
// one closed and opened again across another tag keeps its number.
TEST_F(RichTextPolicy, SpoilersFoldByTheirNumber) {
  const std::string closed0 = "{box}{title}<a href=\"s:0\" style=\"color:#tx; text-decoration:none\">▸ ";
  const std::string open1 = "{box}{title}<a href=\"s:1\" style=\"color:#tx; text-decoration:none\">▾ ";
  EXPECT_EQ(Html(U"[spoiler=T]x[/spoiler][spoiler]y\n[/spoiler]"),
            closed0 + "T</a></td></tr></table>" + open1 + "Spoiler</a></td></tr><tr><td>y</td></tr></table>");
  EXPECT_EQ(Html(U"[b][spoiler]q[/b]w[/spoiler][spoiler]z[/spoiler]"),
            "<b>" + closed0 + "Spoiler</a></td></tr></table></b>" + closed0 + "Spoiler</a></td></tr></table>" + open1 +
                "Spoiler</a></td></tr><tr><td>z</td></tr></table>");
  // Inside a closed spoiler nothing counts, not even a break.
  EXPECT_EQ(Html(U"[spoiler][url=http://a.b]x[/url]\n[/spoiler]n"), closed0 + "Spoiler</a></td></tr></table>n");
}

}  // namespace
}  // namespace zindral
