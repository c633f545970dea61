// Qt's own texts in the tool's language: the parts Qt draws for the tool (message box buttons,
// its own file dialog, an input field's context menu) speak Chinese by default.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <optional>
#include <string>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <memory>

#include "gui/file_dialogs.h"
#include "gui/file_output.h"
#include "texts/qt/languages.h"
#include "gui/qt_message_box.h"

namespace tqm {
namespace {

// Searches nested children too. Only visible buttons count, so call it while the window is open;
// after closing, the list would be empty.
QStringList ButtonTexts(const QWidget& window) {
  QStringList texts;
  for (const auto* button : window.findChildren<QAbstractButton*>()) {
    if (button->isVisible()) texts << button->text();
  }
  return texts;
}

class QtTexts : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running. Each test sets the language again,
  // whatever an earlier one left.
  void SetUp() override { ASSERT_EQ(ApplyLanguage(Language::Chinese), QStringList()); }
};

TEST_F(QtTexts, MessageBoxButtonIsChinese) {
  QStringList seen;
  // Show blocks in the modal box's own event loop, so the timer must be queued beforehand; it
  // fires inside that loop, once the box is active.
  QTimer::singleShot(0, [&seen] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    seen = ButtonTexts(*box);
    // The texts are read before this click, which closes the box and lets Show return.
    qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
  });
  QtMessageBox().Show("请输入0~255之间的站地址\r\n", MessageIcon::None, "");
  EXPECT_EQ(seen, QStringList{QString::fromUtf8("确定")});
}

TEST_F(QtTexts, InputFieldContextMenuIsChinese) {
  QLineEdit field(QStringLiteral("12"));
  // Qt hands ownership of this menu to the caller, hence the unique_ptr.
  const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
  QStringList texts;
  // "复制(&C)\tCtrl+C": the caption before its shortcut.
  for (const QAction* action : menu->actions()) texts << action->text().section('\t', 0, 0);
  EXPECT_TRUE(texts.contains(QString::fromUtf8("复制(&C)"))) << texts.join(' ').toStdString();
  EXPECT_TRUE(texts.contains(QString::fromUtf8("粘贴(&P)"))) << texts.join(' ').toStdString();
}

#ifndef Q_OS_WIN
QStringList LabelTexts(const QWidget& window) {
  QStringList texts;
  for (const auto* label : window.findChildren<QLabel*>()) {
    if (label->isVisible()) texts << label->text();
  }
  return texts;
}

// On Linux the tool's save dialog is Qt's own (on Windows it is the system's, in the system's
// language).
TEST_F(QtTexts, SaveFileDialogIsChinese) {
  QStringList buttons;
  QStringList labels;
  // Queued before the chooser runs, because that call returns only when the dialog closes. Both
  // lists are filled before reject, while the widgets are still visible.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    buttons = ButtonTexts(*dialog);
    labels = LabelTexts(*dialog);
    dialog->reject();
  });
  const QString chosen = DialogSaveFileChooser(nullptr)(QString::fromUtf8("保存通讯记录"),
                                                        QStringLiteral("monitor.txt"), QString(), false);
  // Cancelling yields an empty path, not the suggested monitor.txt.
  EXPECT_TRUE(chosen.isEmpty());
  EXPECT_TRUE(buttons.contains(QString::fromUtf8("取消"))) << buttons.join(' ').toStdString();
  EXPECT_TRUE(labels.contains(QString::fromUtf8("文件名称(&N)："))) << labels.join(' ').toStdString();
}

// Under a C locale too, the files' sizes, types and dates in the dialog are the tool's language's.
TEST_F(QtTexts, FileDialogListsSizesTypesAndDatesInTheToolsLanguage) {
  // The folder holds just this one file, so row 0 of the dialog's list must be log.csv.
  QTemporaryDir dir;
  QFile file(QDir(dir.path()).filePath(QStringLiteral("log.csv")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(2048, 'x'));
  file.close();
  // Gives the same folder for every section and key, so the dialog opens in the temporary folder;
  // writes are dropped, so the second pass starts there too.
  struct OneFolder : ISettingsStore {
    std::string folder;
    std::optional<std::string> Read(const std::string&, const std::string&) override { return folder; }
    void Write(const std::string&, const std::string&, const std::string&) override {}
  } settings;
  settings.folder = dir.path().toStdString();
  FileFolders folders(settings);
  for (const Language language : {Language::Chinese, Language::English}) {
    ApplyLanguage(language);
    // A default-constructed QLocale copies the default in force at that moment, so it has to come
    // after ApplyLanguage. The expected size and date are formatted with it.
    const QLocale ui = QLocale();
    QStringList row;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      // The object name Qt gives the detail view inside its own file dialog.
      auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
      ASSERT_NE(view, nullptr);
      QAbstractItemModel* model = view->model();
      // Qt's file system model reads folders in the background, so the list can still be empty
      // when the dialog appears.
      ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) > 0; }, 5000));
      for (int c = 0; c < 4; ++c) row << model->index(0, c, view->rootIndex()).data().toString();
      dialog->reject();
    });
    AskForFile(nullptr, &folders, FileKind::Csv, {QStringLiteral("t"), QString(), QString(), false});
    // An ASSERT that fails in the lambda leaves only the lambda, so this check stops the test
    // before a short row is indexed.
    ASSERT_EQ(row.size(), 4);
    EXPECT_EQ(row[0], QStringLiteral("log.csv"));
    EXPECT_EQ(row[1], ui.formattedDataSize(2048));
    EXPECT_EQ(row[3], ui.toString(QFileInfo(file).lastModified(), QLocale::ShortFormat));
    // The wording of the type is left open: one Chinese character is enough, and the English text
    // is not checked.
    if (language == Language::Chinese) {
      EXPECT_TRUE(row[2].contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]")))) << row[2].toStdString();
    }
  }
  // The loop ends in English, so Chinese is put back for whatever runs next in this process.
  ApplyLanguage(Language::Chinese);
}
#endif

}  // namespace
}  // namespace tqm
