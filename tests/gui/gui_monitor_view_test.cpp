// The traffic monitor's view over a text it does not own: the lines a text box would show,
// selecting and copying with mouse and keyboard, and rows wrapped to the widget's width.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <string>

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

}  // namespace
}  // namespace tqm
