/*
 * Spells the first key combination of a sequence with German modifier and key names, modifiers
 * always in the order Strg, Alt, Umschalt.
 */
#include "app/keytext.h"

namespace zindral {

QString GermanKeyText(const QKeySequence& keys) {
  // Without this, keys[0] would be read from an empty sequence.
  if (keys.isEmpty()) return {};
  const QKeyCombination combination = keys[0];
  const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
  QString text;
  if (mods & Qt::ControlModifier) text += QStringLiteral("Strg+");
  if (mods & Qt::AltModifier) text += QStringLiteral("Alt+");
  if (mods & Qt::ShiftModifier) text += QStringLiteral("Umschalt+");
  const Qt::Key key = combination.key();
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return text + QStringLiteral("Eingabe");
    case Qt::Key_Escape:
      return text + QStringLiteral("Esc");
    case Qt::Key_Delete:
      return text + QStringLiteral("Entf");
    default:
      // Letters and function keys read the same in any language.
      return text + QKeySequence(key).toString(QKeySequence::PortableText);
  }
}

}  // namespace zindral
