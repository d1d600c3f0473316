#pragma once
// Keys named as a German keyboard labels them, whether or not Qt's translations are installed.

#include <QKeySequence>
#include <QString>

namespace zindral {

// "Strg+Eingabe", "Strg+Umschalt+V", "F1": the first key of the sequence.
QString GermanKeyText(const QKeySequence& keys);

}  // namespace zindral
