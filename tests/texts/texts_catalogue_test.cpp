// Every text of the tool has its English: lupdate reads the sources into a scratch copy of the
// English catalogue (new texts come in unfinished), and each message there must be translated and
// keep every argument (%1 … %9) of its Chinese source. The catalogue's entries then come out of
// Say() in English, and in Chinese again exactly as written.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>

#include "texts/catalogue.h"
#include "texts/qt/languages.h"

namespace tqm {
namespace {

struct Message {
  QString context;
  QString source;
  QString translation;
  QString type;  // "unfinished" for a text without English yet
};

std::vector<Message> ReadCatalogue(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  std::vector<Message> messages;
  QString context;
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("name")) context = xml.readElementText();
    if (xml.name() == QLatin1String("message")) messages.push_back({context, {}, {}, {}});
    if (xml.name() == QLatin1String("source")) messages.back().source = xml.readElementText();
    if (xml.name() == QLatin1String("translation")) {
      messages.back().type = xml.attributes().value(QLatin1String("type")).toString();
      messages.back().translation = xml.readElementText();
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return messages;
}

// %1 … %9 with how often each occurs.
std::map<QString, int> Arguments(const QString& text) {
  static const QRegularExpression argument(QStringLiteral("%[1-9]"));
  std::map<QString, int> found;
  for (const auto& match : argument.globalMatch(text)) ++found[match.captured()];
  return found;
}

std::string Describe(const Message& m) { return (m.context + " \"" + m.source + "\"").toStdString(); }

TEST(EnglishCatalogue, EveryTextOfTheSourcesIsTranslatedWithItsArguments) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const QString copy = scratch.filePath(QStringLiteral("tqm4820_en.ts"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(TQM_TS_FILE), copy));
  QProcess lupdate;
  lupdate.setProcessChannelMode(QProcess::MergedChannels);
  lupdate.start(QStringLiteral(TQM_LUPDATE),
                QString::fromUtf8(TQM_LUPDATE_ARGS).split('|') + QStringList{QStringLiteral("-ts"), copy});
  ASSERT_TRUE(lupdate.waitForFinished(120000));
  ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().toStdString();

  const std::vector<Message> messages = ReadCatalogue(copy);
  EXPECT_GT(messages.size(), 0u);
  for (const Message& m : messages) {
    EXPECT_TRUE(m.type.isEmpty() && !m.translation.isEmpty())
        << Describe(m) << " has no English (translate it in translations/tqm4820_en.ts; "
        << "`cmake --build build --target tqm_lupdate` adds new texts there)";
    EXPECT_EQ(Arguments(m.translation), Arguments(m.source))
        << Describe(m) << ": its English \"" << m.translation.toStdString() << "\" lost or added an argument";
  }
}

TEST(EnglishCatalogue, EntriesComeOutInTheChosenLanguage) {
  ASSERT_EQ(ApplyLanguage(Language::English), QStringList());
  EXPECT_EQ(Say(txt::kSendFailedUnplugged, {"3"}), "Send failed: port disconnected (COM3)");
  EXPECT_EQ(Say(txt::kMonitorSent), "Sent: ");
  // A list's "off" entry is a state beside "On", not the port panel's "Close".
  EXPECT_EQ(Say(txt::kListOff), "Off");
  EXPECT_EQ(Say(txt::kListOn), "On");
  ApplyLanguage(Language::Chinese);
  EXPECT_EQ(Say(txt::kSendFailedUnplugged, {"3"}), "发送失败: 串口已断开 (COM3)");
  EXPECT_EQ(Say(txt::kMonitorSent), "发送: ");
}

}  // namespace
}  // namespace tqm

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
