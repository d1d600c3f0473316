// The core for the web page: the same calls zindral-cli makes, reachable from JavaScript.
// Short texts cross as JavaScript strings (UTF-8 on the way); file contents, the report and the
// texts of megabytes the main command gives cross as bytes, which engine.js encodes and decodes:
// embind's own string conversion handles every byte in JavaScript, a third of the time of an
// 8 MB report.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "file/fileerror.h"
#include "file/readfile.h"
#include "parse/catalogue.h"
#include "parse/codec.h"
#include "parse/fleets.h"
#include "parse/language.h"
#include "parse/report.h"
#include "parse/textfile.h"
#include "render/bbcode.h"
#include "render/discord.h"
#include "render/figures.h"
#include "render/render.h"
#include "render/series.h"
#include "settings/places.h"
#include "settings/settings.h"

namespace {

using namespace zindral;
using emscripten::val;

// The shipped templates and colours, built into the module at this folder.
constexpr const char* kShipped = "/examples";

// What the page shows, kept from call to call in one value: the page has one worker, and the
// worker one module.
struct PageState {
  inirec settings;  // read from the page's zindral.ini, followed as it is saved
  Series series;    // the report area convert read last: one report, or several messages
  // convert's texts as the UTF-8 bytes JavaScript reads, valid until the next convert
  std::string condensed, post, preview;
  // Bytes handed to JavaScript stay valid until the next such call; the caller copies them.
  std::string lastBytes;
};

PageState& Page() {
  static PageState page;
  return page;
}

val Bytes(std::string bytes) {
  std::string& kept = Page().lastBytes;
  kept = std::move(bytes);
  return val(emscripten::typed_memory_view(kept.size(), kept.data()));
}

// A view of bytes that stay put until the next call. Made only after the call's last
// allocation: a growing memory would leave the view empty.
val View(const std::string& bytes) { return val(emscripten::typed_memory_view(bytes.size(), bytes.data())); }

// A Uint8Array's bytes, copied into the module's memory in one go (left uninitialised before:
// zeroing megabytes first costs as much as the copy).
struct BytesOf {
  explicit BytesOf(const val& array)
      : size(array["length"].as<size_t>()), data(new char[size]) {
    val(emscripten::typed_memory_view(size, data.get())).call<void>("set", array);
  }
  operator std::string_view() const { return {data.get(), size}; }
  size_t size;
  std::unique_ptr<char[]> data;
};

// A text typed or pasted into the page: line breaks become CR LF, as in the window.
Text PageText(const std::string& utf8) { return DecodeEditorText(utf8); }

// Encodings by the names the page keeps them under.
constexpr std::pair<Encoding, const char*> kEncodingNames[] = {
    {Encoding::Windows1252, "windows-1252"}, {Encoding::Utf8, "utf-8"}, {Encoding::Utf8Bom, "utf-8-bom"},
    {Encoding::Utf16Le, "utf-16le"},          {Encoding::Utf16Be, "utf-16be"},
    {Encoding::Utf16LeNoBom, "utf-16le-ohne-bom"}, {Encoding::Utf16BeNoBom, "utf-16be-ohne-bom"}};

std::string EncodingName(Encoding encoding) {
  for (const auto& [e, name] : kEncodingNames) {
    if (e == encoding) return name;
  }
  return kEncodingNames[0].second;
}

Encoding EncodingNamed(const std::string& name) {
  for (const auto& [e, n] : kEncodingNames) {
    if (name == n) return e;
  }
  return Encoding::Windows1252;  // a new file
}

// A dropped or chosen file (a Uint8Array), decoded as the program reads a report or template
// file: [text as UTF-8 bytes, encoding name].
val DecodeFile(val file) {
  const EncodedText loaded = DecodeTextFile(BytesOf(file));
  std::string& kept = Page().lastBytes;
  kept = EncodeUtf8(loaded.text);
  val result = val::array();
  result.set(0, View(kept));
  result.set(1, val(EncodingName(loaded.encoding).c_str()));
  return result;
}

// The size limits of the program's files, in bytes, by kind.
val FileLimits() {
  val limits = val::object();
  limits.set("report", static_cast<double>(MaxFileSize(FileKind::Report)));
  limits.set("template", static_cast<double>(MaxFileSize(FileKind::Template)));
  limits.set("settings", static_cast<double>(MaxFileSize(FileKind::Settings)));
  return limits;
}

// A template as the bytes of a .tpl file: CR LF lines, in the encoding it was read in
// (Windows-1252 for a new one), UTF-8 where a character does not fit.
val EncodeTemplate(const std::string& text, const std::string& encoding) {
  return Bytes(EncodeBytes(PageText(text), EncodingNamed(encoding)).bytes);
}

bool HasParticipant(const ReportRun& run) {
  return std::any_of(run.members.begin(), run.members.end(), [](const TKBMember& m) { return !m.Role.empty(); });
}

// Whether a battle of the series has a participant. A series keeps the participants of its main
// battle only; should that one have none, the others are read again until one has.
bool AnyParticipant(const Series& series) {
  if (HasParticipant(series.mainRun)) return true;
  if (!IsSeries(&series)) return false;
  ReportRun run;
  for (const SeriesBattle& battle : series.battles) {
    ParseReport(battle.text, run);
    if (HasParticipant(run)) return true;
  }
  return false;
}

val Texts(const std::vector<Text>& texts) {
  val list = val::array();
  for (const Text& text : texts) list.call<void>("push", EncodeUtf8(text));
  return list;
}

// The main command, for the report area as UTF-8 bytes (a Uint8Array), one report or several
// messages: mainBattle counted from 1 in time order (0: by damage), fuel as zindral-cli's
// --treibstoff takes it ("" for none). Gives the condensed text, the post, the post as HTML for
// the preview (these three as UTF-8 bytes) and the main battle's language when it is not German
// (else empty) and its code; for the page's warnings, whether a battle has a participant, which values are no
// numbers, what the reports lack and whether fuel is no number; for the choice of the main
// battle, whether there are several messages, what was found then, each battle's
// "MM-DD HH:MM:SS" in time order, the main one's index and the number of harvest reports.
val Convert(val report, const std::string& templ, int mainBattle, const std::string& fuel) {
  PageState& page = Page();
  Series& series = page.series;
  series = Series();  // the last text's memory freed before the next is read
  series = ReadSeries(DecodeEditorText(BytesOf(report)));
  if (mainBattle > 0) ChooseMainBattle(series, static_cast<size_t>(mainBattle));
  const std::optional<uint64_t> fuelValue = fuel.empty() ? std::nullopt : ReportNumber(DecodeUtf8(fuel));
  page.condensed.clear();
  // Hidden coordinates are hidden in the condensed text the user may copy too.
  for (const TextView piece : SeriesCondensed(series)) {
    page.condensed += EncodeUtf8(page.settings.HideCoords ? TextView(WithoutCoordinates(piece)) : piece);
  }
  val result = val::object();
  result.set("language", EncodeUtf8(LanguageNote(series.mainRun.data.Language)));
  // The main battle's language by its code ("de", "en", …), "" for a text without a battle:
  // the page takes the template of that language by it.
  const ReportLanguage* language = series.mainRun.data.Language;
  result.set("languageCode", language ? std::string(language->code) : std::string());
  result.set("battle", AnyParticipant(series));
  result.set("unreadable", EncodeUtf8(UnreadableSentence(series.mainRun.data)));
  result.set("warnings", Texts(SeriesWarnings(series)));
  result.set("badFuel", !fuel.empty() && !fuelValue);
  const bool isSeries = IsSeries(&series);
  result.set("series", isSeries);
  result.set("note", isSeries ? EncodeUtf8(SeriesNote(series)) : std::string());
  val battles = val::array();
  for (const SeriesBattle& b : series.battles) battles.call<void>("push", EncodeUtf8(b.data.Date + U" " + b.data.Time));
  result.set("battles", battles);
  result.set("main", static_cast<double>(series.main));
  result.set("harvests", static_cast<double>(series.harvests.size()));
  const Text postText = ExpandTemplate(PageText(templ), series, page.settings, fuelValue);
  page.post = EncodeUtf8(postText);
  page.preview = EncodeUtf8(BBCodeToHtml(postText));
  result.set("condensed", View(page.condensed));
  result.set("post", View(page.post));
  result.set("preview", View(page.preview));
  return result;
}

// The post for Discord as the messages to send, each within Discord's limit: variant "ansi"
// for the coloured block, any other Markdown. The post may come back from a text field, with
// LF line ends; it is read as the post convert gave.
val DiscordPartsOf(const std::string& post, const std::string& variant) {
  const DiscordForm form = variant == "ansi" ? DiscordForm::Ansi : DiscordForm::Markdown;
  val parts = val::array();
  for (const Text& part : DiscordMessages(PageText(post), form)) parts.call<void>("push", EncodeUtf8(part));
  return parts;
}

// The post as the standalone page zindral-cli --html writes, as its UTF-8 bytes.
val HtmlPage(const std::string& post) { return Bytes(EncodeUtf8(BBCodePage(PageText(post)))); }

val Colours(const inirec& settings) {
  val colours = val::array();
  for (const style& s : settings.Styles) colours.call<void>("push", EncodeUtf8(s.Color));
  return colours;
}

// The report languages as the page takes a template for them: [{ code, template, adjective }],
// the shipped template of each and the adjective its note names a report by.
val Languages() {
  val list = val::array();
  for (const ReportLanguage* language : ReportLanguages) {
    val entry = val::object();
    entry.set("code", std::string(language->code));
    entry.set("template", EncodeUtf8(language->shippedTemplate));
    entry.set("adjective", EncodeUtf8(language->adjective));
    list.call<void>("push", entry);
  }
  return list;
}

val SlotNames() {
  val names = val::array();
  for (const TextView name : ColourSlotNames) names.call<void>("push", EncodeUtf8(name));
  return names;
}

// What the page shows of the settings record: { colours, hideCoords }.
val SettingsShown(const inirec& settings) {
  val shown = val::object();
  shown.set("colours", Colours(settings));
  shown.set("hideCoords", settings.HideCoords);
  return shown;
}

// The page's settings record read from a zindral.ini's bytes; returns what the page shows of it.
val ReadSettings(const std::string& bytes) {
  inirec& settings = Page().settings;
  settings = LoadSettingsFromBytes(bytes);
  return SettingsShown(settings);
}

// The file as saved after change has altered the record read from bytes, and what it reads
// back as: { bytes, colours, hideCoords }. The page's record follows the saved file (and keeps
// the change when it cannot be saved).
template <typename Change>
val SavedWith(const std::string& bytes, Change change) {
  inirec& settings = Page().settings;
  settings = LoadSettingsFromBytes(bytes);
  change(settings);
  std::string saved = SaveColoursToBytes(bytes, settings);
  settings = LoadSettingsFromBytes(saved);
  val result = SettingsShown(settings);
  result.set("bytes", Bytes(std::move(saved)));
  return result;
}

// The file with one colour changed; a slot out of range changes nothing.
val SetColour(const std::string& bytes, int slot, const std::string& colour) {
  return SavedWith(bytes, [&](inirec& settings) {
    if (slot >= 0 && slot < kColourSlots) settings.Styles[slot].Color = DecodeUtf8(colour);
  });
}

// The file with [Options] OhneKoordinaten set for hide.
val SetHideCoords(const std::string& bytes, bool hide) {
  return SavedWith(bytes, [&](inirec& settings) { settings.HideCoords = hide; });
}

val ShippedSettings() {
  return Bytes(ReadFileBytes(std::filesystem::path(kShipped) / kSettingsFileName, FileKind::Settings));
}

// The shipped templates as [name, text] pairs, default.tpl first, then by name.
val ShippedTemplates() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(kShipped)) {
    if (entry.path().extension() == ".tpl") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    const bool aFirst = a.filename() == "default.tpl";
    const bool bFirst = b.filename() == "default.tpl";
    return aFirst != bFirst ? aFirst : a < b;
  });
  val list = val::array();
  for (const auto& file : files) {
    val pair = val::array();
    pair.call<void>("push", file.filename().string());
    pair.call<void>("push", EncodeUtf8(ReadTextFile(file, FileKind::Template).text));
    list.call<void>("push", pair);
  }
  return list;
}

// A C++ exception reaches JavaScript only as a number, its address. Each binding returns a
// JavaScript Error with the program's German message instead, and engine.js throws it: thrown
// from here, it would skip the clean-up of the call's arguments.
template <auto F>
struct Guarded;

template <typename... Args, val (*F)(Args...)>
struct Guarded<F> {
  static val Call(Args... args) {
    std::string message;
    try {
      return F(args...);
    } catch (const std::bad_alloc&) {
      message = kOutOfMemoryMessage;
    } catch (const std::exception& e) {
      message = e.what();
    }
    return val::global("Error").new_(message);
  }
};

}  // namespace

EMSCRIPTEN_BINDINGS(zindral) {
  emscripten::function("decodeFile", &Guarded<&DecodeFile>::Call);
  emscripten::function("fileLimits", &Guarded<&FileLimits>::Call);
  emscripten::function("encodeTemplate", &Guarded<&EncodeTemplate>::Call);
  emscripten::function("convert", &Guarded<&Convert>::Call);
  emscripten::function("slotNames", &Guarded<&SlotNames>::Call);
  emscripten::function("languages", &Guarded<&Languages>::Call);
  emscripten::function("loadSettings", &Guarded<&ReadSettings>::Call);
  emscripten::function("setColour", &Guarded<&SetColour>::Call);
  emscripten::function("setHideCoords", &Guarded<&SetHideCoords>::Call);
  emscripten::function("discordParts", &Guarded<&DiscordPartsOf>::Call);
  emscripten::function("htmlPage", &Guarded<&HtmlPage>::Call);
  emscripten::function("shippedSettings", &Guarded<&ShippedSettings>::Call);
  emscripten::function("shippedTemplates", &Guarded<&ShippedTemplates>::Call);
}
