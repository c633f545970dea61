/*
 * Serves reports: renders HTML to PDF bytes in memory, hashes bytes to hex, reads typed local
 * times as UTC milliseconds and writes the present time with its offset. The functions share no
 * state and can be called in any order.
 */
#include "records/qt/report_pdf.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace tqm::records {

std::optional<std::string> PdfOfHtml(const std::string& html, std::string& error) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // Laying out text needs the fonts a QGuiApplication brings; under a plain QCoreApplication the
  // cast gives null.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr || !buffer.open(QIODevice::WriteOnly)) {
    error = "no QGuiApplication";
    return std::nullopt;
  }
  {
    // The block ends the writer's life before the buffer beneath it is closed and the bytes are
    // returned.
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(150);
    writer.setCreator(QStringLiteral("tqm4820"));
    QTextDocument document;
    document.setHtml(QString::fromStdString(html));
    // The title comes out of the HTML, so it can be read only after setHtml.
    writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
    document.print(&writer);
  }
  buffer.close();
  return bytes.toStdString();
}

std::string Sha256Hex(const std::string& bytes) {
  return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex().toStdString();
}

std::optional<std::int64_t> LocalTimeToUtcMs(const std::string& text) {
  const QString typed = QString::fromStdString(text);
  // Ten characters are taken as a bare date and mean its midnight; other lengths must be an ISO
  // date with time.
  QDateTime local = typed.size() == 10 ? QDateTime(QDate::fromString(typed, Qt::ISODate), QTime(0, 0))
                                       : QDateTime::fromString(typed, Qt::ISODate);
  if (!local.isValid()) return std::nullopt;
  return local.toMSecsSinceEpoch();
}

std::string NowShown() {
  const QDateTime now = QDateTime::currentDateTime();
  const int offset = now.offsetFromUtc() / 60;
  // The sign is written apart from the digits, since division would lose it under an hour: -30
  // minutes gives "-00:30", and -210 gives "-03:30".
  return now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")).toStdString() + (offset < 0 ? "-" : "+") +
         QStringLiteral("%1:%2").arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0')).arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0')).toStdString();
}

}  // namespace tqm::records
