// Everything the page keeps track of while it runs, in one place: the modules read and change
// it here, so what the page knows at any moment is this object.
export const state = {
  // --- The core ---
  shipped: null,     // { slotNames, languages, fileLimits, settings, templates } from the core
  nextCall: 1,       // the number of the next call to the worker

  // --- The status line ---
  // What a command said that the post it changes is made after: said again before the post's
  // own words, so that these do not wipe it out. [text, warning, when] each; one that no post
  // followed within seconds is old news.
  leads: [],

  // --- The clipboard ---
  inClipboard: null,  // what the page put on the clipboard last, while nothing else came
  copying: false,     // the field's own copy, not the user's
  readAllowed: false, // the page may read the clipboard itself (see paste.js)
  pasteKeys: -Infinity,  // when the keys of a paste were last pressed in the report

  // --- The post ---
  lastPost: null,  // the post of the last run, as the core gave it
  parts: [],       // that post for Discord, in messages
  partsRun: 0,     // so that only the latest request fills the list of parts
  listedBattles: null,  // the battles the main battle's choice lists, one "MM-DD HH:MM:SS" a line
  // The post on screen as the status line tells of it: { warnings, note, gaps, language,
  // template }; null while there is none. The status line always speaks of this post: of its
  // report's language, and of the clipboard only as far as it holds this post.
  shown: null,
  described: null,  // what the status line says of the post on screen, while it says it
  // Which template the report's language took (or would have): said with every post of that
  // report and template.
  templateNote: "",

  // --- The main command ---
  busy: false,
  again: null,       // a remake asked for while a run was busy: { remade, live }
  copyAfter: false,  // the copy asked for while a run was busy
  edits: 0,          // changes of the report, the template or the colours so far
  shownEdits: -1,    // the changes the post on show was made after
  liveTimer: 0,

  // --- The template ---
  templateEncoding: "",  // of the .tpl file the text was loaded from; "" for any other
  ownFrom: "",        // the entry the own text was made from ("" for a file, an emptied field or not known)
  keepOwn: 0,         // the timer keeping the own text
  ownText: "",        // the own text that timer keeps
  typedEarly: false,  // typed before the page was ready: kept, not replaced by the last choice
  languageSeen: null, // the language of the report on screen, once its template is settled
  lastLanguage: null, // of the last report shown in this tab

  // --- The colours ---
  settingsBytes: null,  // the zindral.ini in use
  // What reads or changes the settings runs one step after another (settings.js, inTurn).
  settingsDone: Promise.resolve(),
};
