// The main window on Qt's offscreen platform with the real console core behind it, the scripted
// serial library and the virtual clock: names, captions, arrangement, and that widget events reach
// the core and the core's answers reach the widgets.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <memory>

#include "codec/frame.h"
#include "console/commands.h"
#include "gui/frm_main.h"
#include "gui/monitor_view.h"
#include "tests/support/qt_literals.h"
#include "texts/qt/languages.h"
#include "tests/gui/support/fake_line_window.h"

namespace tqm::test {
namespace {

class MainWindow : public FakeLineWindow {
 public:
  MainWindow() { directory_ = &ports_; }  // the port list's tooltips come from the directory
  QString Shown() const { return Find<MonitorView>("txtMonitor")->ShownText(); }
  // Every caption, entry and field text fits its control (NothingIsClipped in both languages).
  void ExpectNothingClipped();
};

TEST_F(MainWindow, EveryControlHasItsObjectNameOnceAndAnAccessibleName) {
  Load();
  QStringList names;
  for (int c = static_cast<int>(Control::ComboPort); c <= static_cast<int>(Control::ADCOUT1_L); ++c) {
    names << ControlName(static_cast<Control>(c));
  }
  for (const CommandButtonInfo& info : CommandButtons()) names << info.objectName;
  names << "txtMonitor" << "Command23" << "Label5" << "StopBits" << "fraChannel" << "fraRelay"
        << "fraTemperatures" << "fraModel" << "fraChannelEnable";
  for (const QString& name : names) {
    const QList<QWidget*> found = window_->findChildren<QWidget*>(name);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    EXPECT_FALSE(found[0]->accessibleName().isEmpty()) << name.toStdString();
  }
}

TEST_F(MainWindow, AccessibleNamesTellTheInteractiveControlsApart) {
  Load();
  QSet<QString> seen;
  for (QWidget* w : window_->findChildren<QWidget*>()) {
    const bool interactive = qobject_cast<QPushButton*>(w) || qobject_cast<QComboBox*>(w) ||
                             (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parent()));
    if (!interactive) continue;
    EXPECT_FALSE(seen.contains(w->accessibleName())) << w->accessibleName().toStdString();
    seen.insert(w->accessibleName());
  }
  EXPECT_EQ(Edit("PT_T1")->accessibleName(), U("CH1 实时温度"));
  EXPECT_EQ(Edit("PT_T6")->accessibleName(), U("CH6 实时温度"));
  EXPECT_EQ(Find("cmdRelayModeRead")->accessibleName(), U("读取模式 继电器输出设置"));
}

// A window that does not fit the work area (the fixed window at 150 % scaling on a laptop: about
// 984 x 1029 against a 690-pixel-high work area) keeps its title bar on the screen.
TEST(MainWindowPlacement, CentresWhereItFitsAndKeepsTheTitleBarInTheWorkAreaWhereNot) {
  struct Case {
    QSize frame;
    QRect workArea;
    QPoint topLeft;
  };
  const Case cases[] = {
      {{656, 720}, {0, 0, 1280, 1024}, {312, 152}},       // fits: centred
      {{984, 1029}, {0, 0, 1280, 690}, {148, 0}},         // too tall: top of the work area
      {{984, 1029}, {0, 40, 1280, 650}, {148, 40}},       // taskbar at the top
      {{1400, 800}, {1920, 0, 1280, 1000}, {1920, 100}},  // too wide, on a second screen
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CentredTopLeft(c.frame, c.workArea), c.topLeft)
        << c.frame.width() << "x" << c.frame.height() << " in " << c.workArea.width() << "x"
        << c.workArea.height() << "+" << c.workArea.x() << "+" << c.workArea.y();
  }
}

// A window the window manager has framed (its title bar above the place asked for, y = -20 on a
// work area that starts at 0) or that the user dragged partly out is moved back inside; one that
// is inside stays where it is; one larger than the work area keeps its title bar and left edge in.
TEST(MainWindowPlacement, MovesAFrameThatIsOutsideTheWorkAreaBackInside) {
  struct Case {
    QPoint wanted;
    QSize frame;
    QRect workArea;
    QPoint topLeft;
  };
  const Case cases[] = {
      {{131, -20}, {658, 476}, {0, 0, 910, 485}, {131, 0}},      // title bar above the screen
      {{100, 50}, {658, 476}, {0, 0, 910, 485}, {100, 9}},       // bottom below the taskbar
      {{300, 2}, {658, 476}, {0, 0, 910, 485}, {252, 2}},        // right edge out
      {{100, 5}, {600, 400}, {0, 0, 910, 485}, {100, 5}},        // inside: stays
      {{-50, -50}, {1000, 600}, {0, 40, 910, 445}, {0, 40}},     // larger: title bar and left edge in
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InsideTopLeft(c.wanted, c.frame, c.workArea), c.topLeft) << c.wanted.x() << "," << c.wanted.y();
  }
}

// Where the window does not fit the work area its content scrolls; a bar takes room beside or
// below the content, where there is room for it.
TEST(MainWindowPlacement, KeepsItsFullSizeWhereItFitsAndFitsTheWorkAreaWhereNot) {
  const struct {
    QSize room;
    QSize size;
  } cases[] = {
      {{1280, 1024}, {656, 708}},  // fits
      {{656, 708}, {656, 708}},    // fits exactly
      {{1280, 657}, {673, 657}},   // too low: a vertical bar beside the content
      {{600, 1024}, {600, 725}},   // too narrow: a horizontal bar below
      {{600, 500}, {600, 500}},    // both
      {{665, 657}, {665, 657}},    // too low, and the vertical bar makes it too narrow
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FittedSize({656, 708}, c.room, 17), c.size) << c.room.width() << "x" << c.room.height();
  }
}

TEST_F(MainWindow, IsFixedCentredAndCaptioned) {
  frmMain& w = Load();
  // The content keeps its size below the menu bar; the window is taller by the bar.
  EXPECT_EQ(w.Content()->size(), QSize(656, 686));
  EXPECT_EQ(w.Content()->mapTo(&w, QPoint(0, 0)), QPoint(0, w.MenuBar()->geometry().bottom() + 1));
  EXPECT_FALSE(w.ContentScroll()->verticalScrollBar()->isVisible());  // it fits: nothing scrolls
  EXPECT_FALSE(w.ContentScroll()->horizontalScrollBar()->isVisible());
  EXPECT_EQ(w.size(), QSize(656, 686 + w.MenuBar()->height()));
  EXPECT_EQ(w.minimumSize(), w.maximumSize());
  EXPECT_EQ(w.windowTitle(), U("TQM4820R/P/K 调试软件 ") + U(TQM_MAKER_URL) + U(" V1.1"));
  EXPECT_FALSE(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  const QRect screen = w.screen()->availableGeometry();
  EXPECT_LE(std::abs(w.frameGeometry().center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(w.frameGeometry().center().y() - screen.center().y()), 1);
  EXPECT_EQ(Find<QLabel>("Label5")->text(), U("TQM4820调试软件"));
  EXPECT_DOUBLE_EQ(Find<QLabel>("Label5")->font().pointSizeF(), 27.75);
  EXPECT_DOUBLE_EQ(w.font().pointSizeF(), 14.25);
  EXPECT_EQ(Find<QGroupBox>("StopBits")->title(), U("通迅口"));
}

TEST_F(MainWindow, ListsTextsAndToolTipsAreTheDesignedOnes) {
  Load();
  struct Expect {
    const char* name;
    QStringList entries;
    const char* toolTip;
  };
  const QStringList rates{"300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "43000",
                          "56000", "57600", "115200"};
  const Expect lists[] = {
      {"Combt", rates, "不支持43000"},
      {"StopBit", {"1", "2"}, "不支持1.5位"},
      {"Parity", {"None", "Odd", "Even"}, "不支持43000"},
      {"bt", rates, "不支持43000 56000"},
      {"usart_stop", {"1.0", "1.5", "2.0"}, "PC端不支持1.5，可使用2.0停止位测试"},
      {"usart_PS", {"NONE", "ODD", "EVEN"}, ""},
      {"CH_EN", {U("关闭"), U("使能")}, ""},
      {"LED_ON", {U("关闭"), U("开启")}, "可设置为物理量或AD值显示"},
      {"CHx", {"CH1", "CH2", "CH3", "CH4", "CH5", "CH6"}, ""},
      {"DACch", {"RY1", "RY2"}, ""},
      {"relay_mode", {U("报警模式"), U("温控模式")}, ""},
      {"DACOUT_Type1", {U("远程控制"), U("CH1温度"), U("CH2温度"), U("CH3温度"), U("CH4温度"),
                        U("CH5温度"), U("CH6温度")}, ""},
      {"Model", {"TQM4820R", "TQM4820P", "TQM4820K"}, ""},
      {"IN_Type", {U("PT100三线"), U("PT1000三线"), U("PT100+(+300mV)"), U("PT1000+2V(20MA)")}, ""},
  };
  for (const Expect& e : lists) {
    QComboBox* list = List(e.name);
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
    EXPECT_EQ(entries, e.entries) << e.name;
    EXPECT_EQ(list->toolTip(), U(e.toolTip)) << e.name;
  }
  const Expect fields[] = {
      {"Slaveaddr", {"0"}, "需要配置的设备的站地址"}, {"fhGPRSaddr", {""}, "1~254"},
      {"random_ID", {""}, "硬件随机编号"},            {"TM_User_revise", {""}, "1~254"},
      {"PT_T1", {"0"}, "实时温度"},                   {"PT_T6", {"0"}, "实时温度"},
      {"ADCOUT1_H", {""}, "-3276.8~3276.7"},          {"ADCOUT1_L", {""}, "-3276.8~3276.7"},
  };
  for (const Expect& e : fields) {
    EXPECT_EQ(Edit(e.name)->text(), e.entries.front()) << e.name;
    EXPECT_EQ(Edit(e.name)->toolTip(), U(e.toolTip)) << e.name;
  }
  EXPECT_EQ(Find("Command1")->toolTip(), U("请先关闭串口"));
  EXPECT_EQ(Find("cmdCommReset")->toolTip(),
            U("在模块上电2秒内发送指令可进行波特率，校验，停止位，站地址复位成9600，8 N 1 1"));
  // Lists start with nothing chosen; the load chooses the first stop bit, parity and model.
  EXPECT_EQ(List("bt")->currentIndex(), -1);
  EXPECT_EQ(List("StopBit")->currentIndex(), 0);
  EXPECT_EQ(List("Model")->currentText(), "TQM4820R");
}

TEST_F(MainWindow, PortListComesFromTheSerialLibraryAndOpenOpensTheChosenOne) {
  sio_.AddPort(3);
  sio_.AddPort(12);
  ports_.described[12] = {"/dev/ttyUSB0", "USB-Serial Controller"};
  Load();
  QComboBox* ports = List("ComboPort");
  ASSERT_EQ(ports->count(), 2);
  EXPECT_EQ(ports->itemText(1), "COM12");
  EXPECT_EQ(ports->itemData(1, Qt::ToolTipRole).toString(), "/dev/ttyUSB0 USB-Serial Controller");
  EXPECT_EQ(ports->currentText(), "COM3");

  ports->setCurrentIndex(1);
  List("Combt")->setCurrentIndex(5);
  EXPECT_TRUE(Find("cmdOpenPort")->isEnabled());
  EXPECT_FALSE(Find("cmdClosePort")->isEnabled());
  Click("cmdOpenPort");
  EXPECT_TRUE(sio_.Find(12)->open);
  EXPECT_FALSE(Find("cmdOpenPort")->isEnabled());
  EXPECT_FALSE(ports->isEnabled());
  EXPECT_TRUE(Find("cmdClosePort")->isEnabled());
  EXPECT_EQ((settings_.values[{"Config", "ComPort"}]), "1");
  EXPECT_EQ((settings_.values[{"Config", "Baudrate"}]), "5");

  Click("cmdClosePort");
  EXPECT_FALSE(sio_.Find(12)->open);
  EXPECT_TRUE(Find("cmdOpenPort")->isEnabled());
  EXPECT_FALSE(Find("cmdClosePort")->isEnabled());
}

TEST_F(MainWindow, ClosingTheWindowClosesThePort) {
  LoadAndOpen(2);
  ASSERT_TRUE(sio_.Find(2)->open);
  window_.reset();
  EXPECT_FALSE(sio_.Find(2)->open);
}

TEST_F(MainWindow, NoPortWarnsOnce) {
  Load();
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, "未发现串口!");
  EXPECT_EQ(List("ComboPort")->count(), 0);
}

TEST_F(MainWindow, CommandButtonsSendTheirFrames) {
  LoadAndOpen();
  Edit("Slaveaddr")->setText("1");
  struct Case {
    const char* button;
    std::function<void(MainWindow&)> prepare;
    const char* frame;
  };
  const Case cases[] = {
      {"cmdAddrRead", nullptr, "01 03 00 1E 00 01"},
      {"cmdRateWrite", [](MainWindow& t) { t.List("bt")->setCurrentIndex(5); }, "01 06 00 1F 00 05"},
      {"cmdOffsetWrite",
       [](MainWindow& t) {
         t.List("CHx")->setCurrentIndex(1);
         t.Edit("TM_User_revise")->setText("-12.5");
       },
       "00 06 02 F9 FF 83"},
      {"cmdEnableWriteAll", [](MainWindow& t) { t.List("CH_EN")->setCurrentIndex(1); },
       "01 10 02 58 00 06 0C 00 01 00 01 00 01 00 01 00 01 00 01"},
      {"cmdCh6Read", nullptr, "01 03 00 2D 00 01"},
      {"cmdInputTypeWrite",
       [](MainWindow& t) {
         t.List("Model")->setCurrentIndex(2);  // the K model: position 5 is code 21
         t.List("IN_Type")->setCurrentIndex(5);
       },
       "01 06 00 DC 00 15"},
  };
  for (const Case& c : cases) {
    if (c.prepare) c.prepare(*this);
    Click(c.button);
    EXPECT_EQ(GetHEXString(LastWrite()), GetHEXString(*BuildFrame(c.frame))) << c.button;
  }
  EXPECT_EQ(Edit("PT_T6")->text(), " ");  // the read blanked its field
}

TEST_F(MainWindow, MissingSelectionShowsItsMessageAndSendsNothing) {
  LoadAndOpen();
  const std::size_t writes = sio_.Find(1)->writes.size();
  Click("cmdRelayOn");
  ASSERT_FALSE(messages_.shown.empty());
  EXPECT_EQ(messages_.shown.back().text, "请先选择通道\r\n");
  EXPECT_EQ(sio_.Find(1)->writes.size(), writes);
}

TEST_F(MainWindow, TheRateListFallsBackTo9600WhateverChoosesTheUnsupportedRates) {
  LoadAndOpen();
  QComboBox* rates = List("bt");
  rates->setFocus();
  rates->setCurrentIndex(7);
  QTest::keyClick(rates, Qt::Key_Down);  // 38400 -> 43000, as the keyboard chooses
  EXPECT_EQ(rates->currentText(), "9600");
  rates->setCurrentIndex(9);
  EXPECT_EQ(rates->currentText(), "9600");

  // A read reply that selects 56000 also lands on 9600 (the core selects in code).
  sio_.Find(1)->responder = AnswerWith({{10, AppendCheck({0x01, 0x03, 0x02, 0x00, 0x09})}});
  Click("cmdRateRead");
  EXPECT_EQ(rates->currentIndex(), -1);
  runtime_.AdvanceBy(1000);
  EXPECT_EQ(rates->currentText(), "9600");
}

// A window that notes how deeply its selections nest: a selection the core makes must not run
// change handling that selects again from inside it.
class NestingWindow : public frmMain {
 public:
  using frmMain::frmMain;
  void SetListIndex(Control c, int index) override {
    ++depth_;
    deepest = std::max(deepest, depth_);
    frmMain::SetListIndex(c, index);
    --depth_;
  }
  int deepest = 0;

 private:
  int depth_ = 0;
};

TEST_F(MainWindow, SelectionsTheCoreMakesAreSilentAndItsGuardRunsOnce) {
  sio_.AddPort(1);
  NestingWindow& window = Load<NestingWindow>();
  QComboBox* rates = List("bt");
  Choose("Combt", 5);
  Click("cmdOpenPort");
  ASSERT_TRUE(window.Core().Comm().PortOpen());
  sio_.Find(1)->responder = AnswerWith({{10, AppendCheck({0x01, 0x03, 0x02, 0x00, 0x08})}});
  int changeSignals = 0;
  QObject::connect(rates, &QComboBox::currentIndexChanged, [&] { ++changeSignals; });

  Click("cmdRateRead");
  runtime_.AdvanceBy(1000);  // the reply selects 43000, which the guard turns into 9600
  EXPECT_EQ(rates->currentText(), "9600");
  EXPECT_EQ(changeSignals, 0);
  EXPECT_EQ(window.deepest, 1);
}

TEST_F(MainWindow, ModelChoiceRebuildsTheInputTypesAndTypedTextSelectsNoModel) {
  Load();
  QComboBox* model = List("Model");
  model->setCurrentIndex(2);
  EXPECT_EQ(List("IN_Type")->count(), 10);
  EXPECT_EQ(List("IN_Type")->currentIndex(), -1);
  model->setFocus();
  model->lineEdit()->selectAll();
  QTest::keyClicks(model->lineEdit(), "TQM4820P");
  EXPECT_EQ(window_->ListIndex(Control::Model), 1);
  EXPECT_EQ(List("IN_Type")->count(), 2);
  QTest::keyClick(model->lineEdit(), Qt::Key_X);
  EXPECT_EQ(window_->ListIndex(Control::Model), -1);
  EXPECT_EQ(List("IN_Type")->count(), 2);  // typed text keeps the last model's entries
  QTest::keyClick(model->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(model->count(), 3);  // typed text is not added as a model
}

TEST_F(MainWindow, MonitorShowsTheCoresTextAndClrReplacesIt) {
  LoadAndOpen();
  auto* monitor = Find<MonitorView>("txtMonitor");
  EXPECT_EQ(window_->MonitorText(), U(kMonitorStart));
  EXPECT_EQ(Shown(), U(kMonitorStart).replace("\r\n", "\n"));

  Click("Command23");
  EXPECT_EQ(window_->MonitorText(), " ");
  Click("cmdIdRead");
  const QString frame = QString::fromStdString(GetHEXString(*BuildFrame("00 03 00 21 00 01")));
  EXPECT_EQ(window_->MonitorText(), U(" 发送: \r\n") + frame + "\r\n");
  EXPECT_EQ(Shown(), U(" 发送: \n") + frame + "\n");
  EXPECT_TRUE(monitor->CaretAtEnd());

  for (int i = 0; i < 200; ++i) window_->Core().AppendMonitor("line " + std::to_string(i));
  QApplication::processEvents();
  EXPECT_TRUE(monitor->CaretAtEnd());
  EXPECT_EQ(monitor->verticalScrollBar()->value(), monitor->verticalScrollBar()->maximum());
  EXPECT_GT(monitor->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(Shown(), window_->MonitorText().replace("\r\n", "\n"));
}

// What a screen reader reads of the monitor after a request: the frame as the monitor shows it.
TEST_F(MainWindow, TheMonitorReadsThroughTheAccessibilityInterfaceAfterARequest) {
  LoadAndOpen();
  Click("Command23");
  Click("cmdIdRead");
  QAccessibleInterface* monitor = QAccessible::queryAccessibleInterface(Find<MonitorView>("txtMonitor"));
  ASSERT_NE(monitor, nullptr);
  EXPECT_EQ(monitor->text(QAccessible::Name), Find("txtMonitor")->accessibleName());
  EXPECT_TRUE(monitor->state().readOnly);
  QAccessibleTextInterface* text = monitor->textInterface();
  ASSERT_NE(text, nullptr);
  const QString frame = QString::fromStdString(GetHEXString(*BuildFrame("00 03 00 21 00 01")));
  EXPECT_EQ(text->text(0, text->characterCount()), U(" 发送: \n") + frame + "\n");
  EXPECT_EQ(text->cursorPosition(), text->characterCount());
  int start = -1;
  int end = -1;
  EXPECT_EQ(text->textBeforeOffset(text->characterCount(), QAccessible::LineBoundary, &start, &end), frame + "\n");
}

TEST_F(MainWindow, TheScanButtonStartsHiddenAndTheShortcutOrThePortPanelMenuShowsIt) {
  Load();
  QWidget* scan = Find("Command1");
  EXPECT_TRUE(scan->isHidden());
  QAction* show = window_->ShowScanAction();
  EXPECT_TRUE(Find("StopBits")->actions().contains(show));
  EXPECT_EQ(Find("StopBits")->contextMenuPolicy(), Qt::ActionsContextMenu);
  EXPECT_EQ(show->text(), U("显示自动查找按钮"));

  QApplication::setActiveWindow(window_.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(scan->isVisible());
}

// A control that got at least the size it asks for, inside the window, with every character of
// its text drawn by its font (no missing-glyph boxes).
void ExpectPlaced(QWidget* w, const QString& text) {
  const std::string name = w->objectName().toStdString();
  EXPECT_GE(w->width(), w->sizeHint().width()) << name;
  EXPECT_GE(w->height(), w->sizeHint().height()) << name;
  const QRect inWindow(w->mapTo(w->window(), QPoint(0, 0)), w->size());
  EXPECT_TRUE(w->window()->rect().contains(inWindow)) << name;
  for (const uint ch : text.toUcs4()) {
    EXPECT_TRUE(QFontMetrics(w->font()).inFontUcs4(ch)) << name << " U+" << std::hex << ch;
  }
}

// `text` fits the area in which the style draws it: its advance across, its ink up and down.
void ExpectTextFits(QWidget* w, const QString& text, const QRect& area) {
  const QFontMetrics metrics(w->font());
  const std::string name = w->objectName().toStdString() + " \"" + text.toStdString() + "\"";
  EXPECT_LE(metrics.horizontalAdvance(text), area.width()) << name;
  EXPECT_LE(metrics.tightBoundingRect(text).height(), area.height()) << name;
}

QRect ButtonTextArea(QPushButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
}

QRect ListTextArea(QComboBox* list) {
  QStyleOptionComboBox option;
  option.initFrom(list);
  option.editable = list->isEditable();
  option.frame = true;
  option.subControls = QStyle::SC_All;
  return list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
}

QRect FieldTextArea(QLineEdit* field) {
  QStyleOptionFrame option;
  option.initFrom(field);
  option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
  return field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
}

#ifdef TQM_ENGLISH_CHECKS
TEST_F(MainWindow, NothingIsClippedInEnglish) {
  const InEnglish english;
  ExpectNothingClipped();
}

TEST_F(MainWindow, SpeaksEnglishWhenChosen) {
  const InEnglish english;
  frmMain& w = LoadAndOpen();
  QStringList titles;
  for (QAction* menu : w.MenuBar()->actions()) titles << menu->text();
  EXPECT_EQ(titles, (QStringList{"File", "Tools", U("语言 / Language"), "Help"}));
  EXPECT_EQ(Find<QPushButton>("cmdOpenPort")->text(), "Open");
  EXPECT_EQ(Find<QPushButton>("cmdAddrRead")->text(), "Read");
  EXPECT_EQ(Find("cmdRelayModeRead")->accessibleName(), "Read relay mode");
  EXPECT_EQ(List("CH_EN")->itemText(1), "On");
  Click("cmdRelayOn");  // no relay chosen
  ASSERT_FALSE(messages_.shown.empty());
  EXPECT_EQ(messages_.shown.back().text, "Choose a channel first\r\n");
  Click("cmdAddrRead");
  EXPECT_TRUE(Shown().startsWith("This tool does not support 43000 bit/s\n"
                                 "The scan works with one device on the line only\n"))
      << Shown().toStdString();
  EXPECT_TRUE(Shown().contains("Sent: \n00 03 00 ")) << Shown().toStdString();
}
#endif

TEST_F(MainWindow, NothingIsClipped) { ExpectNothingClipped(); }

void MainWindow::ExpectNothingClipped() {
  sio_.AddPort(16);
  Load();
  window_->ShowScanAction()->trigger();
  for (QComboBox* list : window_->findChildren<QComboBox*>()) {
    // Every entry fits, whichever is chosen; the input types of every model too.
    const bool perModel = list->objectName() == "IN_Type";
    for (int model = 0; model < (perModel ? 3 : 1); ++model) {
      if (perModel) List("Model")->setCurrentIndex(model);
      QApplication::processEvents();
      QStringList entries;
      for (int i = 0; i < list->count(); ++i) {
        entries << list->itemText(i);
        ExpectTextFits(list, list->itemText(i), ListTextArea(list));
      }
      ExpectPlaced(list, entries.join(""));
    }
  }
  for (QPushButton* button : window_->findChildren<QPushButton*>()) {
    ExpectPlaced(button, button->text());
    ExpectTextFits(button, button->text(), ButtonTextArea(button));
  }
  for (QLabel* label : window_->findChildren<QLabel*>()) {
    ExpectPlaced(label, label->text());
    ExpectTextFits(label, label->text(), label->contentsRect());
  }
  for (QGroupBox* panel : window_->findChildren<QGroupBox*>()) {
    QStyleOptionGroupBox option;
    option.initFrom(panel);
    option.text = panel->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect caption =
        panel->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, panel);
    ExpectTextFits(panel, panel->title(), caption.intersected(panel->rect()));
  }
  // Fields hold numbers up to "-3276.8" (limits and offsets), station addresses, identifiers.
  for (QLineEdit* field : window_->findChildren<QLineEdit*>()) {
    if (qobject_cast<QComboBox*>(field->parent())) continue;
    ExpectTextFits(field, "-3276.8", FieldTextArea(field));
  }
  auto* monitor = Find<MonitorView>("txtMonitor");
  EXPECT_EQ(monitor->size(), QSize(630, 107));
  EXPECT_EQ(Find("Command23")->size(), QSize(55, 22));
}

TEST_F(MainWindow, MenuBarHasItsFourMenusAndTakesEntriesInOrder) {
  frmMain& w = Load();
  QStringList titles;
  for (QAction* menu : w.MenuBar()->actions()) titles << menu->text();
  EXPECT_EQ(titles, (QStringList{U("文件"), U("工具"), U("语言 / Language"), U("帮助")}));
  const int before = static_cast<int>(w.Menu(MainMenu::Help)->actions().size());
  int chosen = 0;
  QAction* first = w.AddMenuEntry(MainMenu::Help, U("第一"), [&] { chosen = 1; });
  QAction* second = w.AddMenuEntry(MainMenu::Help, U("第二"), [&] { chosen = 2; });
  const QList<QAction*> entries = w.Menu(MainMenu::Help)->actions();
  ASSERT_EQ(entries.size(), before + 2);
  EXPECT_EQ(entries[before], first);
  EXPECT_EQ(entries[before + 1], second);
  second->trigger();
  EXPECT_EQ(chosen, 2);
}

// The menu entries that open a modal box ("English", "关于") answer a screen reader's press on them
// at once and open the box afterwards. The language notice speaks one language, its button too.
TEST_F(MainWindow, MenuEntriesThatOpenABoxAnswerTheirAccessibleActionFirst) {
  struct Case {
    const char* action;
    const char* box;
    QString text;    // how the box's text starts
    QString button;  // its one button
  };
  const Case cases[] = {{"actEnglish", "languageNotice", "The tool will be in English from its next start.", "OK"},
                        {"actionAbout", "aboutBox", U("<p><b>TQM4820R/P/K 调试软件"), U("确定")}};
  ASSERT_EQ(ApplyLanguage(Language::Chinese), QStringList());  // Qt's own Chinese texts too
  frmMain& w = Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    QAction* action = Find<QAction>(c.action);
    ASSERT_NE(action, nullptr);
    QMenu* menu = qobject_cast<QMenu*>(action->associatedObjects().value(0));
    ASSERT_NE(menu, nullptr);
    QAccessibleInterface* menuAccessible = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(menuAccessible, nullptr);
    QAccessibleInterface* entry = nullptr;
    for (int i = 0; i < menuAccessible->childCount(); ++i) {
      if (menuAccessible->child(i)->text(QAccessible::Name) == action->text()) entry = menuAccessible->child(i);
    }
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->actionInterface(), nullptr);

    entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the action returned before the box closed";

    QString text;
    QStringList buttons;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->objectName(), QString::fromLatin1(c.box));
      EXPECT_EQ(box->parentWidget(), &w);
      text = box->text();
      for (QAbstractButton* b : box->buttons()) buttons << b->text();
      box->done(0);
    });
    QCoreApplication::processEvents();
    EXPECT_TRUE(text.startsWith(c.text)) << text.toStdString();
    EXPECT_EQ(buttons, QStringList{c.button});
  }
  EXPECT_EQ((settings_.values[{"Config", "Language"}]), "en");
}

}  // namespace
}  // namespace tqm::test
