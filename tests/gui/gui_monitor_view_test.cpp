// The traffic monitor's view over a text it does not own: the lines a text box would show,
// selecting and copying with mouse and keyboard, rows wrapped to the widget's width, and the text,
// caret, selection and arriving lines as a screen reader reads them through QAccessible.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "gui/monitor_view.h"
#include "gui/ui_font.h"

namespace tqm {
namespace {

class MonitorViewTest : public ::testing::Test {
 protected:
  MonitorViewTest() {
    ConfigureMonitor(view_);
    view_.setFont(UiFont(9));
    view_.SetSource(&text_);
    view_.resize(630, 107);
    view_.show();
  }
  void Append(const std::string& more) {
    text_ += more;
    view_.TextAppended();
  }
  int Rows() const { return view_.verticalScrollBar()->maximum() + view_.verticalScrollBar()->pageStep(); }

  std::string text_;
  MonitorView view_;
};

TEST_F(MonitorViewTest, LinesBreakAtCrLfALoneCrOrALoneLfAlsoWhenAnAppendSplitsCrLf) {
  Append(" 发送: \r\n01 03\r");
  EXPECT_EQ(view_.LineCount(), 3);
  Append("\nline\rx\ny");
  ASSERT_EQ(view_.LineCount(), 5);
  EXPECT_EQ(view_.LineText(0), QStringLiteral(" 发送: "));
  EXPECT_EQ(view_.LineText(1), QStringLiteral("01 03"));
  EXPECT_EQ(view_.LineText(2), QStringLiteral("line"));
  EXPECT_EQ(view_.LineText(4), QStringLiteral("y"));
  EXPECT_EQ(view_.ShownText(), MonitorDisplayText(text_));
  EXPECT_TRUE(view_.CaretAtEnd());

  text_ = " ";
  view_.TextReplaced();
  EXPECT_EQ(view_.LineCount(), 1);
  EXPECT_EQ(view_.ShownText(), QStringLiteral(" "));
  EXPECT_TRUE(view_.CaretAtEnd());
}

TEST_F(MonitorViewTest, MouseAndKeyboardSelectAndCopyAndTextArrivingPutsTheCaretBackAtTheEnd) {
  Append("发送: \r\n01 03 00 28\r\n");
  const int row = view_.fontMetrics().lineSpacing();
  // Drag from the start of the first line to the middle of the second.
  const QPoint start(2, 4 + row / 2);
  QTest::mousePress(view_.viewport(), Qt::LeftButton, {}, start);
  const QPoint end(4 + view_.fontMetrics().horizontalAdvance("01 ") + 1, 4 + row * 3 / 2);
  QTest::mouseMove(view_.viewport(), end);
  QTest::mouseRelease(view_.viewport(), Qt::LeftButton, {}, end);
  EXPECT_EQ(view_.SelectedText(), QStringLiteral("发送: \n01 "));

  view_.setFocus();
  QTest::keyClick(&view_, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(&view_, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(&view_, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("发送: \n01 03"));

  QTest::keyClick(&view_, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(view_.SelectedText(), view_.ShownText());
  QTest::keyClick(&view_, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(&view_, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(view_.SelectedText(), QStringLiteral("发送: \n"));

  Append("接收: \r\n");
  EXPECT_FALSE(view_.HasSelection());
  EXPECT_TRUE(view_.CaretAtEnd());
}

TEST_F(MonitorViewTest, LongLinesWrapAtSpacesToTheWidthAndTheScrollBarCountsRows) {
  std::string frame;
  for (int i = 0; i < 120; ++i) frame += "A5 ";
  Append("接收: \r\n" + frame + "\r\n");
  const int rows = Rows();
  EXPECT_GT(rows, 3 + 1);  // the frame takes several rows
  const QString shown = view_.ShownText();
  EXPECT_EQ(view_.LineText(1), QString::fromStdString(frame));  // wrapping changes no text

  view_.resize(315, 107);  // half as wide: about twice the rows
  EXPECT_GT(Rows(), rows + 2);
  EXPECT_EQ(view_.verticalScrollBar()->value(), view_.verticalScrollBar()->maximum());
  EXPECT_TRUE(view_.viewport()->rect().intersects(view_.CaretRect()));
  EXPECT_EQ(view_.ShownText(), shown);

  // A row ends at a space: Home and End of the caret's row select exactly one row of "A5 ".
  QTest::keyClick(&view_, Qt::Key_Up);
  QTest::keyClick(&view_, Qt::Key_Home);
  QTest::keyClick(&view_, Qt::Key_End, Qt::ShiftModifier);
  const QString row = view_.SelectedText();
  EXPECT_FALSE(row.isEmpty());
  EXPECT_TRUE(row.startsWith(QStringLiteral("A5 ")));
  EXPECT_TRUE(row.endsWith(QStringLiteral("A5 "))) << row.toStdString();
}

// A monitor with a client listening (Qt's offscreen platform has no accessibility bus to make
// one active): what it tells, text inserted (where, what) and caret moves.
class ListenedMonitor : public MonitorView {
 public:
  std::vector<std::pair<int, QString>> inserted;
  std::vector<int> caret;

 protected:
  bool Listened() const override { return true; }
  void Announce(QAccessibleEvent& event) const override {
    auto* self = const_cast<ListenedMonitor*>(this);
    if (event.type() == QAccessible::TextInserted) {
      auto& insert = static_cast<QAccessibleTextInsertEvent&>(event);
      self->inserted.emplace_back(insert.changePosition(), insert.textInserted());
    } else if (event.type() == QAccessible::TextCaretMoved) {
      self->caret.push_back(static_cast<QAccessibleTextCursorEvent&>(event).cursorPosition());
    }
  }
};

TEST(MonitorViewAccessibility, AScreenReaderReadsAReadOnlyTextBoxAndHearsEachArrivingLine) {
  std::string source;
  ListenedMonitor view;
  ConfigureMonitor(view);
  view.SetSource(&source);
  view.resize(630, 107);
  view.show();
  const auto Append = [&](const char* more) {
    source += more;
    view.TextAppended();
  };
  Append("发送: \r\n01 03\r");  // a CR LF split across two appends counts once
  Append("\n😀x\nlast\r\n");
  const QString shown = view.ShownText();
  ASSERT_EQ(shown, QStringLiteral("发送: \n01 03\n😀x\nlast\n"));

  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(&view);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->role(), QAccessible::EditableText);  // as Qt's read-only QPlainTextEdit
  EXPECT_TRUE(box->state().readOnly);
  EXPECT_FALSE(box->state().editable);
  EXPECT_TRUE(box->state().multiLine);
  EXPECT_TRUE(box->state().selectableText);
  QAccessibleTextInterface* text = box->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->characterCount(), shown.size());
  EXPECT_EQ(text->text(0, text->characterCount()), shown);
  EXPECT_EQ(text->text(4, 9), QStringLiteral("\n01 0"));
  EXPECT_EQ(text->cursorPosition(), shown.size());
  EXPECT_EQ(box->text(QAccessible::Value), shown);

  // The lines as a text box gives them to a reader moving through it.
  int start = -1;
  int end = -1;
  EXPECT_EQ(text->textAtOffset(6, QAccessible::LineBoundary, &start, &end), QStringLiteral("01 03\n"));
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(5, 11));
  EXPECT_EQ(text->textAfterOffset(6, QAccessible::LineBoundary, &start, &end), QStringLiteral("😀x\n"));
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(11, 15));
  EXPECT_EQ(text->textBeforeOffset(6, QAccessible::LineBoundary, &start, &end), QStringLiteral("发送: \n"));
  EXPECT_EQ(text->textAtOffset(8, QAccessible::WordBoundary, &start, &end), QStringLiteral("03"));
  EXPECT_EQ(text->textAtOffset(11, QAccessible::CharBoundary, &start, &end), QStringLiteral("😀"));

  // Selecting through the interface is the view's selection, and the other way round.
  text->setSelection(0, 5, 10);
  EXPECT_EQ(view.SelectedText(), QStringLiteral("01 03"));
  EXPECT_EQ(text->selectionCount(), 1);
  text->selection(0, &start, &end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(5, 10));
  EXPECT_EQ(text->cursorPosition(), 10);
  view.SelectAll();
  text->selection(0, &start, &end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, static_cast<int>(shown.size())));
  text->setCursorPosition(13);
  EXPECT_EQ(text->selectionCount(), 0);
  ASSERT_FALSE(view.caret.empty());
  EXPECT_EQ(view.caret.back(), 13);
  // Places on the screen and back.
  const QRect x = text->characterRect(13);
  EXPECT_GT(x.width(), 0);
  EXPECT_EQ(text->offsetAtPoint(x.center()), 13);

  // Each append was told at its place, with what it added as shown.
  const std::vector<std::pair<int, QString>> expected{
      {0, QStringLiteral("发送: \n01 03\n")}, {11, QStringLiteral("😀x\nlast\n")}};
  EXPECT_EQ(view.inserted, expected);
  view.inserted.clear();
  Append("接收: \r\n");
  ASSERT_EQ(view.inserted.size(), 1u);
  EXPECT_EQ(view.inserted[0], std::make_pair(static_cast<int>(shown.size()), QStringLiteral("接收: \n")));
  EXPECT_EQ(text->characterCount(), view.ShownText().size());
}

// Offsets stay right across thousands of lines (checkpoints every few dozen) and a clear.
TEST_F(MonitorViewTest, OffsetsFollowALongMonitorAndItsClearing) {
  for (int i = 0; i < 1000; ++i) Append((i % 7 == 0 ? "发送: " : "01 03 00 28 ") + std::to_string(i) + "\r\n");
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&view_)->textInterface();
  const QString shown = view_.ShownText();
  ASSERT_EQ(text->characterCount(), shown.size());
  for (const int line : {0, 63, 64, 65, 500, 999}) {
    const QString wanted = QStringLiteral("%1\n").arg(view_.LineText(line));
    const int at = static_cast<int>(shown.indexOf(QLatin1Char('\n') + wanted)) + 1;
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->textAtOffset(at + 1, QAccessible::LineBoundary, &start, &end), wanted) << line;
    EXPECT_EQ(start, line == 0 ? 0 : at) << line;
  }
  EXPECT_EQ(text->text(shown.size() - 9, shown.size()), shown.right(9));

  text_ = " ";
  view_.TextReplaced();
  EXPECT_EQ(text->characterCount(), 1);
  EXPECT_EQ(text->text(0, 1), QStringLiteral(" "));
}

}  // namespace
}  // namespace tqm
