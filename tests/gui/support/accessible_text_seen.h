// What a screen reader reads of a control's text interface, for tests that compare the tool's
// interface with Qt's own: counts, caret, selection, the text, the word inside it (at offset 1:
// Qt 6.4's own answer never returns at the text's end), the second character's box.
#pragma once

#include <QAccessibleTextInterface>
#include <QRect>
#include <QString>
#include <ostream>

namespace tqm::test {

struct TextSeen {
  int characters = 0, cursor = 0, selections = 0, selectionStart = 0, selectionEnd = 0;
  QString text, word;
  int wordStart = 0, wordEnd = 0;
  QRect secondCharacter;
  int offsetAtSecond = 0;
  bool operator==(const TextSeen&) const = default;
};

inline void PrintTo(const TextSeen& s, std::ostream* out) {
  const QRect& r = s.secondCharacter;
  *out << "text " << s.characters << "," << s.cursor << "," << s.selections << "," << s.selectionStart << "-"
       << s.selectionEnd << " " << s.text.toStdString() << "|" << s.word.toStdString() << " " << s.wordStart << "-"
       << s.wordEnd << " box " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << " at "
       << s.offsetAtSecond;
}

inline TextSeen LookAtText(QAccessibleTextInterface* t) {
  TextSeen seen;
  if (t == nullptr) return seen;
  seen.characters = t->characterCount();
  seen.cursor = t->cursorPosition();
  seen.selections = t->selectionCount();
  t->selection(0, &seen.selectionStart, &seen.selectionEnd);
  seen.text = t->text(0, seen.characters);
  if (seen.characters > 1) seen.word = t->textAtOffset(1, QAccessible::WordBoundary, &seen.wordStart, &seen.wordEnd);
  seen.secondCharacter = t->characterRect(1);
  seen.offsetAtSecond = t->offsetAtPoint(seen.secondCharacter.center());
  return seen;
}

}  // namespace tqm::test
