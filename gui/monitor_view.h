// The traffic monitor as a Qt view. The console core keeps the exact text (CR LF line ends); the
// view reads that text in place and keeps only where each line starts and how many rows it wraps
// to, so a line costs a few bytes beside its text however long the monitor grows, and it lays out
// and draws only the rows in sight. Line breaks are CR LF, a lone CR or a lone LF, as a text box
// shows them. Selecting with mouse or keyboard and copying work as in a read-only text box; the
// caret stays after the last character whenever text arrives. On the accessibility bus it is a
// read-only text box (gui/monitor_accessible.h): screen readers read its text, caret and selection
// and hear each line as it arrives.
#pragma once

#include <QAbstractScrollArea>
#include <QAccessibleEvent>
#include <QBasicTimer>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tqm {

class MonitorView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit MonitorView(QWidget* parent = nullptr);

  // The text shown, owned by the caller, who only appends to it or replaces it and says so
  // through TextAppended / TextReplaced. Null shows nothing.
  void SetSource(const std::string* text);
  // Text was added at the end: index it, put the caret after its last character (dropping any
  // selection) and scroll to it. Costs the same however long the monitor has grown.
  void TextAppended();
  // The text was replaced: index it anew (giving back the old index), caret at the end.
  void TextReplaced();

  // Lines as a text box counts them: a text ending with a line break has an empty last line.
  int LineCount() const { return static_cast<int>(lineStart_.size()); }
  QString LineText(int line) const;
  // Everything shown, lines joined with "\n".
  QString ShownText() const;
  QString SelectedText() const;
  bool HasSelection() const { return anchor_ != caret_; }
  bool CaretAtEnd() const;
  // Where the caret is drawn, in viewport coordinates.
  QRect CaretRect() const;

  void SelectAll();
  void CopySelection() const;

  // Places as the accessibility interface counts them: UTF-16 units of ShownText(). Found through
  // a checkpoint every few dozen lines and the last line asked for, so the newest lines cost no
  // more than the lines themselves, and an unused interface costs nothing.
  int CharacterCount() const;
  QString TextBetween(int from, int to) const;
  int CaretOffset() const;
  // The selection's first and last offset (equal when nothing is selected).
  std::pair<int, int> SelectionOffsets() const;
  // Selects from `anchor` to `caret` (equal: no selection, the caret there) and shows the caret.
  void SelectOffsets(int anchor, int caret);
  // The lines before, at and after `offset`, with their line breaks, and where they begin.
  QString LinesAround(int offset, int* begin) const;
  // In viewport coordinates; OffsetAt gives the nearest place to a point.
  QRect CharacterRect(int offset) const;
  int OffsetAt(const QPoint& viewportPoint) const;
  void ScrollToOffset(int offset);

 protected:
  // Whether an assistive client listens (Qt's accessibility is active), and telling it an event;
  // events are only made while one listens, so the monitor costs nothing more without.
  virtual bool Listened() const;
  virtual void Announce(QAccessibleEvent& event) const;

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  // A place in the text: a byte offset into the source, always at a character boundary inside a
  // line or at its end (never inside a line break).
  using Pos = std::size_t;
  struct RowSpan {
    int line;
    int row;         // visual row in the whole monitor
    Pos begin, end;  // bytes of the row, without the line break
  };

  std::string_view Source() const;
  std::string_view LineBytes(int line) const;
  Pos LineEnd(int line) const;
  int LineOf(Pos pos) const;
  int LineOfRow(int row) const;
  int TotalRows() const { return rowStart_.empty() ? 0 : static_cast<int>(rowStart_.back()); }

  // Display offsets (see CharacterCount).
  std::size_t LineOffset(int line) const;
  std::size_t LineUnits(int line) const;
  std::size_t OffsetOf(Pos pos) const;
  Pos PosOf(int offset) const;
  void ForgetOffsets();
  // Tells the accessibility bus where the caret and the selection are now.
  void TellCaretMoved() const;

  void IndexFrom(Pos from);
  void CountRowsFrom(int line);
  void Rewrap();
  int AvailableWidth() const;
  // UTF-16 positions at which the rows of `text` begin (the first is 0), wrapped at spaces where
  // possible, else anywhere, to `width` pixels.
  std::vector<int> WrapRows(QStringView text) const;
  qreal Advance(QStringView character) const;
  RowSpan RowAt(int row) const;
  int RowOf(Pos pos) const;

  int VisibleRows() const;
  int RowHeight() const;
  int TopRow() const;
  void UpdateScrollBar();
  void ScrollToCaret();
  void ScrollToRow(int row);
  Pos PositionAt(const QPoint& viewportPoint) const;
  Pos PositionInRow(int row, qreal x) const;
  qreal XOf(Pos pos) const;
  Pos NextPosition(Pos pos) const;
  Pos PreviousPosition(Pos pos) const;
  void MoveCaret(Pos pos, bool keepAnchor);
  void SelectWordAt(Pos pos);
  void RestartBlink();

  const std::string* source_ = nullptr;
  std::size_t indexed_ = 0;               // bytes of the source already indexed
  std::vector<std::size_t> lineStart_;    // byte offset of each line
  std::vector<std::uint32_t> rowStart_;   // first visual row of each line, plus the total
  mutable qreal asciiAdvance_[128] = {};  // pixel advances of the font, filled as met
  mutable std::vector<std::size_t> blockOffset_{0};  // display offset of line k * kOffsetBlock
  mutable int askedLine_ = 0;                        // the line last asked for, and its offset
  mutable std::size_t askedOffset_ = 0;
  Pos anchor_ = 0;
  Pos caret_ = 0;
  qreal preferredX_ = -1;  // kept while moving up and down
  bool selecting_ = false;
  bool caretShown_ = false;
  int wrapWidth_ = 0;
  QBasicTimer blink_;
};

// Read-only look and behaviour of the monitor: rows wrap at the widget's width, the vertical scroll
// bar is always there. Kept as a step of its own so the benchmarks build the monitor as the window
// does.
void ConfigureMonitor(MonitorView& monitor);

// The text as the view shows it: CR LF (and a lone CR) as "\n".
QString MonitorDisplayText(std::string_view text);

}  // namespace tqm
