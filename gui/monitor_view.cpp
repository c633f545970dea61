/*
 * Draws a growing text in a scrolling, read-only view with caret, selection and line wrapping,
 * keeping a pointer to the owner's string rather than a copy. Places are byte positions in that
 * string; two tables beside it hold where lines start and how many rows come before each line.
 * After changing the string the owner must report it, and the report extends or rebuilds the
 * tables, which painting, scrolling and caret movement then read. For screen readers the same
 * places are converted to UTF-16 offsets, with checkpoints and the last answer kept to shorten the
 * counting.
 */
#include "gui/monitor_view.h"

#include "gui/monitor_accessible.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QCoreApplication>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QList>
#include <algorithm>
#include <climits>
#include <cmath>

namespace tqm {
namespace {

constexpr int kMargin = 4;  // around the text, as a text box leaves it
constexpr qreal kUnboundedWidth = 1 << 24;
constexpr int kOffsetBlock = 64;  // lines between two offset checkpoints

int ClampedInt(std::size_t value) { return static_cast<int>(std::min<std::size_t>(value, INT_MAX)); }

// Byte length of the UTF-8 character starting at text[i]; a byte that starts no valid sequence
// counts as one character of its own.
std::size_t CharBytes(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  // The lead byte's top bits give the length: 0xE5 shifted right by 4 is 0xE, so three bytes are
  // expected. A continuation byte met as a lead falls through to 1.
  std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
  if (i + length > text.size()) return 1;
  for (std::size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

// UTF-16 units from the start of `text` to byte `bytes`, and back.
int UnitsBefore(std::string_view text, std::size_t bytes) {
  int units = 0;
  for (std::size_t i = 0; i < bytes && i < text.size();) {
    const std::size_t length = CharBytes(text, i);
    // A four-byte character takes a surrogate pair in UTF-16. With a one-byte letter followed by a
    // four-byte character, 5 bytes are 3 units, and BytesBefore turns 3 units back into 5 bytes.
    units += length == 4 ? 2 : 1;
    i += length;
  }
  return units;
}

std::size_t BytesBefore(std::string_view text, int units) {
  std::size_t i = 0;
  for (int seen = 0; seen < units && i < text.size();) {
    const std::size_t length = CharBytes(text, i);
    seen += length == 4 ? 2 : 1;
    i += length;
  }
  return i;
}

QString FromUtf8(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// One row of text laid out without wrapping, for drawing it and for finding places in it.
struct RowLayout {
  // `line` refers into `layout`, so it is usable only as long as this object lives.
  RowLayout(const QString& text, const QFont& font) : layout(text, font) {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    line = layout.createLine();
    line.setLineWidth(kUnboundedWidth);
    layout.endLayout();
  }
  QTextLayout layout;
  QTextLine line;
};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

}  // namespace

MonitorView::MonitorView(QWidget* parent) : QAbstractScrollArea(parent) {
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  viewport()->setCursor(Qt::IBeamCursor);
  setFocusPolicy(Qt::StrongFocus);
  InstallMonitorAccessibility();
  lineStart_.push_back(0);
  // Even an empty text has one line with one row. `rowStart_` holds one entry more than
  // `lineStart_`, the last being the total, so a line's row count is the difference of two
  // neighbours.
  rowStart_ = {0, 1};
}

// The string is not copied: it has to outlive its use here, and after a change to it TextAppended
// or TextReplaced must be called before the tables match it again. Null shows an empty text.
void MonitorView::SetSource(const std::string* text) {
  source_ = text;
  TextReplaced();
}

std::string_view MonitorView::Source() const {
  return source_ == nullptr ? std::string_view{} : std::string_view(*source_);
}

void MonitorView::TextAppended() {
  // Just a shorter text is noticed here; a replacement of the same or a greater length has to come
  // through TextReplaced.
  if (Source().size() < indexed_) {  // not an append after all
    TextReplaced();
    return;
  }
  const int lastLine = LineCount() - 1;  // the line the new text may continue
  const bool tell = Listened();
  // Has to be taken before IndexFrom, while `indexed_` still marks the old end: it is the old
  // text's length in UTF-16 units, counted only when someone listens.
  const std::size_t before = tell ? LineOffset(lastLine) + static_cast<std::size_t>(UnitsBefore(
                                        Source().substr(lineStart_.back()), indexed_ - lineStart_.back()))
                                  : 0;
  // Order matters: rows are counted from the line table, the scroll range from the rows, and the
  // jump to the bottom needs the new range.
  IndexFrom(indexed_);
  CountRowsFrom(lastLine);
  UpdateScrollBar();
  caret_ = anchor_ = Source().size();
  preferredX_ = -1;
  RestartBlink();
  // Showing the newest line matters even when the caret was already at the end.
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  viewport()->update();
  // Screen readers speak what arrives: the text of the new lines only.
  const int count = tell ? CharacterCount() : 0;
  // The count can stay the same: after "A\r" (2 units) a late "\n" merely completes the break, so
  // there is nothing to announce.
  if (tell && static_cast<std::size_t>(count) > before) {
    QAccessibleTextInsertEvent inserted(this, ClampedInt(before), TextBetween(ClampedInt(before), count));
    Announce(inserted);
  }
}

bool MonitorView::Listened() const { return QAccessible::isActive(); }

void MonitorView::Announce(QAccessibleEvent& event) const { QAccessible::updateAccessibility(&event); }

void MonitorView::TextReplaced() {
  // Swapping with empty vectors gives their memory back; clear() would keep it.
  std::vector<std::size_t>{0}.swap(lineStart_);
  std::vector<std::uint32_t>{0}.swap(rowStart_);
  ForgetOffsets();
  indexed_ = 0;
  if (Listened()) {
    // The old text is gone: a client reads the new one (announced below as inserted) afresh.
    QAccessibleTextUpdateEvent replaced(this, 0, QString(), QString());
    Announce(replaced);
  }
  // With `indexed_` at 0 no text is shorter, so TextAppended indexes everything and does not call
  // back here.
  TextAppended();
#if defined(__GLIBC__)
  // The allocator keeps large freed blocks for reuse; a cleared monitor should give them back.
  malloc_trim(0);
#endif
}

void MonitorView::IndexFrom(Pos from) {
  const std::string_view text = Source();
  for (Pos p = from; p < text.size(); ++p) {
    const char c = text[p];
    // In "AB\r\nC" the CR at 2 pushes a start of 3, which the LF at 3 then moves to 4, leaving
    // starts 0 and 4.
    if (c == '\n' && p > 0 && text[p - 1] == '\r' && lineStart_.back() == p) {
      lineStart_.back() = p + 1;  // CR LF is one break, also when the LF came in a later append
    } else if (c == '\n' || c == '\r') {
      lineStart_.push_back(p + 1);
    }
  }
  indexed_ = text.size();
}

std::size_t MonitorView::LineEnd(int line) const {
  if (line + 1 >= LineCount()) return Source().size();
  const std::string_view text = Source();
  Pos end = lineStart_[static_cast<std::size_t>(line) + 1] - 1;  // the break's last byte
  // For "AB\r\nC" the next start 4 gives 3, the LF, and the CR before it lowers the end to 2. The
  // comparison with the line's start keeps the look back inside the line.
  if (text[end] == '\n' && end > lineStart_[static_cast<std::size_t>(line)] && text[end - 1] == '\r') --end;
  return end;
}

std::string_view MonitorView::LineBytes(int line) const {
  const Pos begin = lineStart_[static_cast<std::size_t>(line)];
  return Source().substr(begin, LineEnd(line) - begin);
}

QString MonitorView::LineText(int line) const {
  if (line < 0 || line >= LineCount()) return {};
  return FromUtf8(LineBytes(line));
}

int MonitorView::LineOf(Pos pos) const {
  const auto after = std::upper_bound(lineStart_.begin(), lineStart_.end(), pos);
  return static_cast<int>(after - lineStart_.begin()) - 1;
}

int MonitorView::LineOfRow(int row) const {
  const auto last = rowStart_.end() - 1;  // the total, not a line's first row
  const auto after = std::upper_bound(rowStart_.begin(), last, static_cast<std::uint32_t>(row));
  return std::max(0, static_cast<int>(after - rowStart_.begin()) - 1);
}

// --- offsets as the accessibility interface counts them ----------------------------------------

void MonitorView::ForgetOffsets() {
  std::vector<std::size_t>{0}.swap(blockOffset_);
  askedLine_ = 0;
  askedOffset_ = 0;
}

std::size_t MonitorView::LineUnits(int line) const {
  const std::string_view bytes = LineBytes(line);
  return static_cast<std::size_t>(UnitsBefore(bytes, bytes.size()));
}

// Lines before the newest never change, so their checkpoints stay valid across appends.
std::size_t MonitorView::LineOffset(int line) const {
  line = std::clamp(line, 0, LineCount() - 1);
  const std::size_t block = static_cast<std::size_t>(line / kOffsetBlock);
  // Checkpoints are added when first needed, from lines before the one asked for. With 10 units in
  // each line, the next one lies 64 * 11 = 704 further on, the extra 1 being the line break.
  while (blockOffset_.size() <= block) {
    const int first = static_cast<int>(blockOffset_.size() - 1) * kOffsetBlock;
    std::size_t offset = blockOffset_.back();
    for (int i = first; i < first + kOffsetBlock; ++i) offset += LineUnits(i) + 1;
    blockOffset_.push_back(offset);
  }
  int from = static_cast<int>(block) * kOffsetBlock;
  std::size_t offset = blockOffset_[block];
  // The last answer is a nearer start when it lies between the checkpoint and the wanted line, so
  // asking for lines in rising order does not recount them.
  if (askedLine_ > from && askedLine_ <= line) {
    from = askedLine_;
    offset = askedOffset_;
  }
  for (int i = from; i < line; ++i) offset += LineUnits(i) + 1;
  askedLine_ = line;
  askedOffset_ = offset;
  return offset;
}

std::size_t MonitorView::OffsetOf(Pos pos) const {
  const int line = LineOf(pos);
  const Pos begin = lineStart_[static_cast<std::size_t>(line)];
  return LineOffset(line) + static_cast<std::size_t>(UnitsBefore(Source().substr(begin), pos - begin));
}

MonitorView::Pos MonitorView::PosOf(int offset) const {
  const std::size_t wanted = static_cast<std::size_t>(std::clamp(offset, 0, CharacterCount()));
  LineOffset(LineCount() - 1);  // every checkpoint there is
  // The nearest checkpoint at or below the offset leaves fewer than 64 lines to walk. That needs
  // all checkpoints, which the call above fills in.
  const auto after = std::upper_bound(blockOffset_.begin(), blockOffset_.end(), wanted);
  int line = static_cast<int>(after - blockOffset_.begin() - 1) * kOffsetBlock;
  std::size_t lineOffset = blockOffset_[static_cast<std::size_t>(line / kOffsetBlock)];
  for (std::size_t next = lineOffset + LineUnits(line) + 1; line + 1 < LineCount() && next <= wanted;
       next = lineOffset + LineUnits(line) + 1) {
    lineOffset = next;
    ++line;
  }
  return lineStart_[static_cast<std::size_t>(line)] +
         BytesBefore(LineBytes(line), static_cast<int>(wanted - lineOffset));
}

int MonitorView::CharacterCount() const {
  const int last = LineCount() - 1;
  return ClampedInt(LineOffset(last) + LineUnits(last));
}

QString MonitorView::TextBetween(int from, int to) const {
  const Pos begin = PosOf(std::min(from, to));
  return MonitorDisplayText(Source().substr(begin, PosOf(std::max(from, to)) - begin));
}

int MonitorView::CaretOffset() const { return ClampedInt(OffsetOf(caret_)); }

std::pair<int, int> MonitorView::SelectionOffsets() const {
  return {ClampedInt(OffsetOf(std::min(anchor_, caret_))), ClampedInt(OffsetOf(std::max(anchor_, caret_)))};
}

void MonitorView::SelectOffsets(int anchor, int caret) {
  anchor_ = PosOf(anchor);
  MoveCaret(PosOf(caret), true);
}

QString MonitorView::LinesAround(int offset, int* begin) const {
  const int line = LineOf(PosOf(offset));
  // A neighbour line on both sides lets the previous and next word or line be found when `offset`
  // is at the line's edge.
  const int first = std::max(0, line - 1);
  const int last = std::min(LineCount() - 1, line + 1);
  const std::size_t end = LineOffset(last) + LineUnits(last) + (last + 1 < LineCount() ? 1 : 0);
  *begin = ClampedInt(LineOffset(first));
  return TextBetween(*begin, ClampedInt(end));
}

QRect MonitorView::CharacterRect(int offset) const {
  const Pos pos = PosOf(offset);
  const int row = RowOf(pos);
  const qreal x = XOf(pos);
  const Pos next = NextPosition(pos);
  // A line's end, the text's end and the last character of a wrapped row have no next place to
  // measure to on this row, so they get a space's width.
  const qreal width = next != pos && RowOf(next) == row && next <= LineEnd(LineOf(pos)) ? XOf(next) - x : Advance(u" ");
  const int y = kMargin + (row - TopRow()) * RowHeight();
  return {static_cast<int>(x), y, std::max(1, static_cast<int>(std::ceil(width))), RowHeight()};
}

int MonitorView::OffsetAt(const QPoint& viewportPoint) const { return ClampedInt(OffsetOf(PositionAt(viewportPoint))); }

void MonitorView::ScrollToOffset(int offset) {
  ScrollToRow(RowOf(PosOf(offset)));
  viewport()->update();
}

void MonitorView::TellCaretMoved() const {
  if (!Listened()) return;
  auto* self = const_cast<MonitorView*>(this);  // the events name the widget, they do not change it
  const auto [from, to] = SelectionOffsets();
  QAccessibleTextSelectionEvent selection(self, from, to);
  selection.setCursorPosition(CaretOffset());
  Announce(selection);
  QAccessibleTextCursorEvent cursor(self, CaretOffset());
  Announce(cursor);
}

// --- wrapping ---------------------------------------------------------------------------------

int MonitorView::AvailableWidth() const { return std::max(0, viewport()->width() - 2 * kMargin); }

qreal MonitorView::Advance(QStringView character) const {
  if (character.size() != 1 || character[0].unicode() >= 128) {
    return QFontMetricsF(font()).horizontalAdvance(character.toString());
  }
  qreal& cached = asciiAdvance_[character[0].unicode()];  // hex lines are all ASCII
  // Zero means not measured yet, so the cache has to be zeroed when the font changes.
  if (cached == 0) cached = QFontMetricsF(font()).horizontalAdvance(character[0]);
  return cached;
}

std::vector<int> MonitorView::WrapRows(QStringView text) const {
  std::vector<int> rows{0};
  if (wrapWidth_ <= 0) return rows;
  qreal x = 0;
  int breakAfterSpace = -1;  // where the row may break at a space
  for (qsizetype i = 0; i < text.size();) {
    // A surrogate pair is taken as a whole so that no row starts in its middle.
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const qreal width = Advance(text.mid(i, length));
    const int here = static_cast<int>(i);
    if (text[i] == u' ') {
      breakAfterSpace = here + 1;  // spaces may hang past the edge
    } else if (x + width > wrapWidth_ && here > rows.back()) {
      // At 10 pixels a character and a width of 50, "AB CDE" overflows at the E. The break goes
      // after the space, giving starts 0 and 3, and C and D move along, so `x` restarts at 20.
      // Without a space in the row it breaks at the character itself.
      const int rowBegin = breakAfterSpace > rows.back() ? breakAfterSpace : here;
      rows.push_back(rowBegin);
      x = 0;
      for (qsizetype k = rowBegin; k < i; ++k) x += Advance(text.mid(k, 1));
      breakAfterSpace = -1;
    }
    x += width;
    i += length;
  }
  return rows;
}

void MonitorView::CountRowsFrom(int line) {
  // Entries up to `line` must be right already, as each later one is the one before plus that
  // line's rows.
  rowStart_.resize(lineStart_.size() + 1);
  for (std::size_t i = static_cast<std::size_t>(std::max(line, 0)); i < lineStart_.size(); ++i) {
    const std::string_view bytes = LineBytes(static_cast<int>(i));
    const bool mayWrap = wrapWidth_ > 0 && !bytes.empty();
    const std::size_t rows = mayWrap ? WrapRows(FromUtf8(bytes)).size() : 1;
    rowStart_[i + 1] = rowStart_[i] + static_cast<std::uint32_t>(rows);
  }
}

void MonitorView::Rewrap() {
  // Both are read before the recount, which changes row numbers and range. The line at the top is
  // kept rather than the row, because the same line may start at another row once the width
  // differs.
  const bool atBottom = verticalScrollBar()->value() == verticalScrollBar()->maximum();
  const int topLine = LineOfRow(TopRow());
  wrapWidth_ = AvailableWidth();
  CountRowsFrom(0);
  UpdateScrollBar();
  verticalScrollBar()->setValue(atBottom ? verticalScrollBar()->maximum()
                                         : static_cast<int>(rowStart_[static_cast<std::size_t>(topLine)]));
  viewport()->update();
}

MonitorView::RowSpan MonitorView::RowAt(int row) const {
  // Callers may ask for rows above or below the text, as the mouse and the arrow keys do; they get
  // the first or last.
  row = std::clamp(row, 0, std::max(TotalRows() - 1, 0));
  const int line = LineOfRow(row);
  const Pos begin = lineStart_[static_cast<std::size_t>(line)];
  const int firstRow = static_cast<int>(rowStart_[static_cast<std::size_t>(line)]);
  const int rows = static_cast<int>(rowStart_[static_cast<std::size_t>(line) + 1]) - firstRow;
  if (rows <= 1) return {line, row, begin, LineEnd(line)};
  const std::string_view bytes = LineBytes(line);
  const QString text = FromUtf8(bytes);
  // Only the number of rows is stored, so the breaks are worked out again; they match the count as
  // long as width and font are those CountRowsFrom used.
  const std::vector<int> starts = WrapRows(text);
  const std::size_t index = std::min(static_cast<std::size_t>(row - firstRow), starts.size() - 1);
  const int end = index + 1 < starts.size() ? starts[index + 1] : static_cast<int>(text.size());
  return {line, row, begin + BytesBefore(bytes, starts[index]), begin + BytesBefore(bytes, end)};
}

int MonitorView::RowOf(Pos pos) const {
  const int line = LineOf(pos);
  const int firstRow = static_cast<int>(rowStart_[static_cast<std::size_t>(line)]);
  if (static_cast<int>(rowStart_[static_cast<std::size_t>(line) + 1]) - firstRow <= 1) return firstRow;
  const std::string_view bytes = LineBytes(line);
  const std::vector<int> starts = WrapRows(FromUtf8(bytes));
  const int unit = UnitsBefore(bytes, pos - lineStart_[static_cast<std::size_t>(line)]);
  // A place where two rows meet belongs to the later one: with starts 0 and 3, unit 3 is on the
  // second row.
  const auto after = std::upper_bound(starts.begin(), starts.end(), unit);
  return firstRow + static_cast<int>(after - starts.begin()) - 1;
}

// --- scrolling --------------------------------------------------------------------------------

int MonitorView::RowHeight() const { return std::max(1, fontMetrics().lineSpacing()); }

int MonitorView::VisibleRows() const { return std::max(1, (viewport()->height() - kMargin) / RowHeight()); }

int MonitorView::TopRow() const { return verticalScrollBar()->value(); }

void MonitorView::UpdateScrollBar() {
  QScrollBar* bar = verticalScrollBar();
  // The bar counts rows, not pixels, so its value is the first row drawn.
  bar->setRange(0, std::max(0, TotalRows() - VisibleRows()));
  bar->setPageStep(VisibleRows());
  bar->setSingleStep(1);
}

void MonitorView::ScrollToCaret() { ScrollToRow(RowOf(caret_)); }

void MonitorView::ScrollToRow(int row) {
  if (row < TopRow()) {
    verticalScrollBar()->setValue(row);
  } else if (row >= TopRow() + VisibleRows()) {
    // Scrolls no further than needed: with row 10 on top and 20 visible, row 35 gives 16, and rows
    // 16 to 35 show.
    verticalScrollBar()->setValue(row - VisibleRows() + 1);
  }
}

void MonitorView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (AvailableWidth() != wrapWidth_) {
    Rewrap();
  } else {
    UpdateScrollBar();
  }
}

void MonitorView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    std::fill(std::begin(asciiAdvance_), std::end(asciiAdvance_), 0);
    wrapWidth_ = -1;  // forces the rows to be counted again
    Rewrap();
  }
}

// --- places -----------------------------------------------------------------------------------

MonitorView::Pos MonitorView::PositionInRow(int row, qreal x) const {
  const RowSpan span = RowAt(row);
  const std::string_view bytes = Source().substr(span.begin, span.end - span.begin);
  const RowLayout laid(FromUtf8(bytes), font());
  const int unit = laid.line.xToCursor(x - kMargin);
  return span.begin + BytesBefore(bytes, unit);
}

MonitorView::Pos MonitorView::PositionAt(const QPoint& viewportPoint) const {
  // Rounding down matters above the text: at y -10 and 16 pixels a row, -14 / 16 gives one row
  // above the top, where a cast alone would give the top row and a drag upwards would not scroll.
  const int row = TopRow() + static_cast<int>(std::floor(static_cast<qreal>(viewportPoint.y() - kMargin) / RowHeight()));
  return PositionInRow(row, viewportPoint.x());
}

qreal MonitorView::XOf(Pos pos) const {
  const RowSpan span = RowAt(RowOf(pos));
  const std::string_view bytes = Source().substr(span.begin, span.end - span.begin);
  const RowLayout row(FromUtf8(bytes), font());
  return kMargin + row.line.cursorToX(UnitsBefore(bytes, pos - span.begin));
}

MonitorView::Pos MonitorView::NextPosition(Pos pos) const {
  const int line = LineOf(pos);
  // A line break is one step, CR LF included; at the end of the text the position stays.
  if (pos >= LineEnd(line)) return line + 1 < LineCount() ? lineStart_[static_cast<std::size_t>(line) + 1] : pos;
  return pos + CharBytes(Source(), pos);
}

MonitorView::Pos MonitorView::PreviousPosition(Pos pos) const {
  const int line = LineOf(pos);
  const Pos begin = lineStart_[static_cast<std::size_t>(line)];
  if (pos == begin) return line > 0 ? LineEnd(line - 1) : pos;
  Pos previous = pos - 1;
  while (previous > begin && (static_cast<unsigned char>(Source()[previous]) & 0xC0) == 0x80) --previous;
  return previous;
}

bool MonitorView::CaretAtEnd() const { return caret_ == Source().size(); }

QRect MonitorView::CaretRect() const {
  const int y = kMargin + (RowOf(caret_) - TopRow()) * RowHeight();
  return {static_cast<int>(XOf(caret_)), y, 1, RowHeight()};
}

// --- selection --------------------------------------------------------------------------------

QString MonitorView::ShownText() const { return MonitorDisplayText(Source()); }

QString MonitorView::SelectedText() const {
  const Pos from = std::min(anchor_, caret_);
  return MonitorDisplayText(Source().substr(from, std::max(anchor_, caret_) - from));
}

void MonitorView::SelectAll() {
  // Set directly, as MoveCaret would scroll to the end of the text.
  anchor_ = 0;
  caret_ = Source().size();
  viewport()->update();
  TellCaretMoved();
}

void MonitorView::CopySelection() const {
  if (HasSelection()) QApplication::clipboard()->setText(SelectedText());
}

void MonitorView::MoveCaret(Pos pos, bool keepAnchor) {
  caret_ = std::min(pos, Source().size());
  if (!keepAnchor) anchor_ = caret_;
  preferredX_ = -1;
  ScrollToCaret();
  RestartBlink();
  viewport()->update();
  TellCaretMoved();
}

void MonitorView::SelectWordAt(Pos pos) {
  const int line = LineOf(pos);
  const std::string_view text = Source();
  // Space and tab alone end a word inside a line: in "01 A3 FF", a click at 4 selects 3 to 5,
  // "A3". Going byte by byte works, as neither occurs inside a longer UTF-8 character.
  Pos begin = pos;
  Pos end = pos;
  while (begin > lineStart_[static_cast<std::size_t>(line)] && !IsSpace(text[begin - 1])) --begin;
  while (end < LineEnd(line) && !IsSpace(text[end])) ++end;
  MoveCaret(begin, false);
  MoveCaret(end, true);
}

// --- input ------------------------------------------------------------------------------------

void MonitorView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  MoveCaret(PositionAt(event->position().toPoint()), (event->modifiers() & Qt::ShiftModifier) != 0);
  selecting_ = true;
}

void MonitorView::mouseMoveEvent(QMouseEvent* event) {
  if (!selecting_ || !(event->buttons() & Qt::LeftButton)) return;
  MoveCaret(PositionAt(event->position().toPoint()), true);  // rows above or below scroll in
}

void MonitorView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  selecting_ = false;
  QClipboard* clipboard = QApplication::clipboard();
  // Some platforms have a second clipboard for selected text, pasted with the middle button; where
  // there is none, nothing is written.
  if (HasSelection() && clipboard->supportsSelection()) clipboard->setText(SelectedText(), QClipboard::Selection);
}

void MonitorView::mouseDoubleClickEvent(QMouseEvent* event) {
  // `selecting_` stays off, so moving the mouse before the second release does not disturb the
  // word.
  if (event->button() == Qt::LeftButton) SelectWordAt(PositionAt(event->position().toPoint()));
}

void MonitorView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    CopySelection();
    return;
  }
  if (event->matches(QKeySequence::SelectAll)) {
    SelectAll();
    return;
  }
  const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
  const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
  const auto moveRows = [&](int rows) {
    // Moving through a short row would lose the column, so the x of the first move is reused until
    // another kind of move. It is stored after MoveCaret, which resets it to -1.
    const qreal x = preferredX_ >= 0 ? preferredX_ : XOf(caret_);
    MoveCaret(PositionInRow(RowOf(caret_) + rows, x), extend);
    preferredX_ = x;
  };
  switch (event->key()) {
    case Qt::Key_Left: MoveCaret(PreviousPosition(caret_), extend); break;
    case Qt::Key_Right: MoveCaret(NextPosition(caret_), extend); break;
    case Qt::Key_Up: moveRows(-1); break;
    case Qt::Key_Down: moveRows(1); break;
    case Qt::Key_PageUp: moveRows(-VisibleRows()); break;
    case Qt::Key_PageDown: moveRows(VisibleRows()); break;
    case Qt::Key_Home: MoveCaret(control ? 0 : RowAt(RowOf(caret_)).begin, extend); break;
    case Qt::Key_End: MoveCaret(control ? Source().size() : RowAt(RowOf(caret_)).end, extend); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
}

void MonitorView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* copy = menu.addAction(QCoreApplication::translate("MonitorView", "复制"), this, &MonitorView::CopySelection);
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(HasSelection());
  menu.addAction(QCoreApplication::translate("MonitorView", "全选"), this, &MonitorView::SelectAll)->setShortcut(QKeySequence::SelectAll);
  menu.exec(event->globalPos());
}

void MonitorView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  RestartBlink();
}

void MonitorView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  blink_.stop();
  caretShown_ = false;
  viewport()->update();
}

void MonitorView::RestartBlink() {
  if (!hasFocus()) return;
  caretShown_ = true;
  const int flashMs = QApplication::cursorFlashTime();
  // The flash time covers one on and one off phase, so 1000 ms toggles the caret every 500. At 0
  // or less no timer is started here.
  if (flashMs > 0) blink_.start(flashMs / 2, this);
}

void MonitorView::timerEvent(QTimerEvent* event) {
  if (event->timerId() != blink_.timerId()) {
    QAbstractScrollArea::timerEvent(event);
    return;
  }
  caretShown_ = !caretShown_;
  viewport()->update();
}

// --- drawing ----------------------------------------------------------------------------------

void MonitorView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  const Pos selectionBegin = std::min(anchor_, caret_);
  const Pos selectionEnd = std::max(anchor_, caret_);
  QTextCharFormat selected;
  selected.setBackground(palette().brush(QPalette::Highlight));
  selected.setForeground(palette().brush(QPalette::HighlightedText));
  const int caretRow = RowOf(caret_);
  // One row more than fit whole, for the one cut off at the bottom edge.
  const int lastRow = std::min(TotalRows(), TopRow() + VisibleRows() + 1);
  for (int row = TopRow(); row < lastRow; ++row) {
    const RowSpan span = RowAt(row);
    const std::string_view bytes = Source().substr(span.begin, span.end - span.begin);
    RowLayout layout(FromUtf8(bytes), font());
    const QPointF origin(kMargin, kMargin + (row - TopRow()) * RowHeight());
    QList<QTextLayout::FormatRange> selections;
    if (selectionBegin < span.end && selectionEnd > span.begin) {
      // The selection is cut to this row: with row bytes 10 to 20 and a selection of 15 to 30,
      // plain ASCII gives units 5 to 10.
      const int from = UnitsBefore(bytes, std::max(selectionBegin, span.begin) - span.begin);
      const int to = UnitsBefore(bytes, std::min(selectionEnd, span.end) - span.begin);
      selections.append({from, to - from, selected});
    }
    // A selected line break shows as a space-wide mark after the line's last row.
    const bool lineBreakSelected = span.end == LineEnd(span.line) && span.line + 1 < LineCount() &&
                                   selectionBegin <= span.end && selectionEnd > span.end;
    if (lineBreakSelected) {
      const qreal x = origin.x() + layout.line.naturalTextWidth();
      painter.fillRect(QRectF(x, origin.y(), Advance(u" "), RowHeight()), selected.background());
    }
    layout.layout.draw(&painter, origin, selections);
    if (caretShown_ && row == caretRow) {
      layout.layout.drawCursor(&painter, origin, UnitsBefore(bytes, caret_ - span.begin));
    }
  }
}

// --- set-up -----------------------------------------------------------------------------------

void ConfigureMonitor(MonitorView& monitor) {
  // With the bar in place from the start, the text width does not change when the rows outgrow the
  // view, so no rewrap is set off.
  monitor.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  monitor.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // long lines wrap instead
}

QString MonitorDisplayText(std::string_view text) {
  QString shown = FromUtf8(text);
  // Pairs go first: replacing the lone CRs first would turn the one break in "A\r\nB" into two.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

}  // namespace tqm
