// The report languages as the page's template choice knows them: the shipped template for each
// and the adjective its status line names the report by. The one place the page keeps this, so
// that it can take the core's own table once the core offers one.
"use strict";

const zindralLanguages = Object.freeze({
  de: { template: "default.tpl", adjective: "deutschen" },
  en: { template: "english.tpl", adjective: "englischen" },
  fr: { template: "francais.tpl", adjective: "französischen" },
  it: { template: "italiano.tpl", adjective: "italienischen" },
  ru: { template: "russkij.tpl", adjective: "russischen" },
  es: { template: "espanol.tpl", adjective: "spanischen" },
});

// The language a shipped template is made for, or null for one made for none in particular.
function zindralTemplateLanguage(name) {
  for (const [code, language] of Object.entries(zindralLanguages)) {
    if (language.template === name) return code;
  }
  return null;
}
