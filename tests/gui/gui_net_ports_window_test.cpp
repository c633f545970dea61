// "网络端口": rows become stored network ports listed after the serial ports, a malformed row is
// refused naming it with nothing changed, and every control has a name a screen reader reads.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "gui/frm_main.h"
#include "gui/frm_net_ports.h"
#include "tests/gui/support/fake_line_window.h"
#include "tests/support/qt_literals.h"

namespace tqm::test {
namespace {

// Drives the network ports dialog through its real widgets, over a serial library, settings store
// and message sink that live in memory. The fixture registers one serial port and plugs in its
// recorder before loading the main window. A test then opens the dialog from the menu action, adds
// a row before filling it, and presses OK. The outcome is read in three places: the list handed to
// the recorder, the stored settings and the messages shown.
class NetPortsWindow : public FakeLineWindow {
 protected:
  NetPortsWindow() {
    sio_.AddPort(1);
    directory_ = &ports_;
    network_ = &handed_;
    Load();
  }
  frmNetPorts& Open() {
    Find<QAction>("actionNetworkPorts")->trigger();
    auto* dialog = window_->findChild<frmNetPorts*>();
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }
  static void Click(QWidget& dialog, const char* name) {
    QTest::mouseClick(FindIn<QPushButton>(dialog, name), Qt::LeftButton);
  }
  // Fills the last row.
  static void Fill(QWidget& dialog, int kind, const char* host, const char* port, const char* extra) {
    // Column 0 holds a combo box as a cell widget, while the other three columns are plain items,
    // so the two are reached differently. A row must exist already, since an empty table would
    // give row -1.
    auto* table = FindIn<QTableWidget>(dialog, "netPortTable");
    const int row = table->rowCount() - 1;
    qobject_cast<QComboBox*>(table->cellWidget(row, 0))->setCurrentIndex(kind);
    table->item(row, 1)->setText(U(host));
    table->item(row, 2)->setText(U(port));
    table->item(row, 3)->setText(U(extra));
  }

  // Records what the window hands the serial library.
  struct Network : INetworkPorts {
    void SetNetworkPorts(const std::vector<NetPortSetting>& ports) override { last = ports; }
    std::vector<NetPortSetting> last;
  } handed_;
};

TEST_F(NetPortsWindow, RowsAreStoredAndHandedToTheSerialLibrary) {
  frmNetPorts& dialog = Open();
  EXPECT_EQ(dialog.windowTitle(), U("网络端口"));
  Click(dialog, "cmdNetAdd");
  Fill(dialog, 1, "Ser2Net.Local", "2217", "0");
  Click(dialog, "cmdNetAdd");
  Fill(dialog, 2, "::1", "", "300");
  Click(dialog, "cmdNetAdd");
  Click(dialog, "cmdNetRemove");  // the empty last row goes
  Click(dialog, "cmdNetOk");
  // Kind 1 gives the rfc2217 scheme and the host comes out in lower case. Kind 2 gives modbus-tcp,
  // where the IPv6 host gains brackets and the empty port becomes 502.
  const std::vector<NetPortSetting> expected = {{"rfc2217://ser2net.local:2217", 0}, {"modbus-tcp://[::1]:502", 300}};
  EXPECT_EQ(handed_.last, expected);
  // Stored keys count from 1, so Url2 is the second row. The extra parentheses keep the comma
  // inside the braces from splitting the macro's arguments.
  EXPECT_EQ((settings_.values[{"NetworkPorts", "Count"}]), "2");
  EXPECT_EQ((settings_.values[{"NetworkPorts", "Url2"}]), "modbus-tcp://[::1]:502");
  EXPECT_EQ((settings_.values[{"NetworkPorts", "ExtraMs2"}]), "300");
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(NetPortsWindow, MalformedRowIsRefusedNamingIt) {
  struct Case {
    const char* host;
    const char* port;
    const char* extra;
    const char* named;
  };
  // In turn: a port above 65535, no port where plain tcp has no default, a slash in the host, and
  // a negative extra time. The first three are named by their address, the last by the bad value
  // itself.
  const Case cases[] = {{"10.0.0.9", "70000", "0", "tcp://10.0.0.9:70000"},
                        {"10.0.0.9", "", "0", "tcp://10.0.0.9"},
                        {"host/path", "4001", "0", "tcp://host/path:4001"},
                        {"10.0.0.9", "4001", "-5", "-5"}};
  for (const Case& c : cases) {
    messages_.shown.clear();
    frmNetPorts& dialog = Open();
    Click(dialog, "cmdNetAdd");
    Fill(dialog, 0, c.host, c.port, c.extra);
    Click(dialog, "cmdNetOk");
    ASSERT_EQ(messages_.shown.size(), 1u) << c.named;
    EXPECT_NE(messages_.shown[0].text.find(c.named), std::string::npos) << messages_.shown[0].text;
    // Table index 0 is reported as row 1. The row just filled can be that one only if reopening
    // starts without the row refused in the round before.
    EXPECT_NE(messages_.shown[0].text.find("第 1 行"), std::string::npos);
    // Counting the key, rather than reading it with operator[], avoids inserting the very entry
    // whose absence is checked.
    EXPECT_EQ(settings_.values.count({"NetworkPorts", "Count"}), 0u);
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();
  }
}

TEST_F(NetPortsWindow, EveryControlIsNamedAndThePictureIsSaved) {
  // The main window is already loaded here, so the dialog has to read these entries when it is
  // opened.
  settings_.values[{"NetworkPorts", "Count"}] = "2";
  settings_.values[{"NetworkPorts", "Url1"}] = "tcp://192.168.1.50:4001";
  settings_.values[{"NetworkPorts", "ExtraMs1"}] = "0";
  settings_.values[{"NetworkPorts", "Url2"}] = "rfc2217://cabinet-7:2217";
  settings_.values[{"NetworkPorts", "ExtraMs2"}] = "300";
  frmNetPorts& dialog = Open();
  auto* table = FindIn<QTableWidget>(dialog, "netPortTable");
  ASSERT_EQ(table->rowCount(), 2);
  EXPECT_EQ(table->item(1, 1)->text(), U("cabinet-7"));
  EXPECT_EQ(table->item(1, 3)->text(), U("300"));
  // The search is recursive, so it also reaches the combo boxes inside the table's cells.
  for (QWidget* w : dialog.findChildren<QWidget*>()) {
    if (qobject_cast<QPushButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QTableWidget*>(w)) {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
      ASSERT_NE(a, nullptr);
      EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << w->metaObject()->className();
    }
  }
  // Lets pending layout and paint events run before the picture is taken.
  QTest::qWait(50);
  const QDir looks(QStringLiteral(TQM_LOOKS_DIR));
  ASSERT_TRUE(looks.mkpath(QStringLiteral(".")));
  EXPECT_TRUE(dialog.grab().save(looks.filePath(QStringLiteral("net_ports_window.png")), "PNG"));
}

}  // namespace
}  // namespace tqm::test
