// Prints one JSON line per figure: how long the records window's table takes to show its first
// rows over a SQLite file of 100,000 events (opening the file, the query, the model's first fetch
// and the table painted), and a module's history by hardware identifier over 1,000,000 events
// (the index), median of 20. The files are made first, in a temporary folder.
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "gui/frm_records.h"
#include "records/qt/sql_records.h"

namespace {

using namespace tqm;

records::RecordsTarget FileTarget(const QString& path) {
  return std::get<records::RecordsTarget>(records::ParseRecordsTarget("sqlite:" + path.toStdString()));
}

// `count` events over 10,000 modules, a minute apart, written in transactions of 10,000.
bool Fill(const QString& path, int count) {
  records::SqlRecords db;
  if (!db.Open(FileTarget(path))) return false;
  std::vector<records::RecordEvent> batch;
  for (int i = 0; i < count; ++i) {
    records::RecordEvent e;
    e.uid = "bench-" + std::to_string(i);
    e.utcMs = 1'780'000'000'000 + static_cast<std::int64_t>(i) * 60'000;
    e.offsetMinutes = 480;
    e.toolVersion = "1.1.0";
    e.host = "line-pc";
    e.operatorName = "operator";
    e.port = "COM3";
    e.station = 1 + i % 32;
    e.model = "TQM4820K";
    e.hardwareId = i % 10'000;
    e.action = "write";
    e.result = "ok";
    e.details = R"({"settings":[{"name":"ch1.offset","written":-12.5,"read_back":-12.5,"verified":true,"result":"ok"}]})";
    batch.push_back(std::move(e));
    if (batch.size() == 10'000) {
      if (!db.Insert(batch)) return false;
      batch.clear();
    }
  }
  return batch.empty() || db.Insert(batch);
}

double FirstRowsMs(const QString& path) {
  QElapsedTimer clock;
  clock.start();
  records::SqlRecords db;
  if (!db.Open(FileTarget(path))) return -1;
  std::optional<QSqlQuery> query = db.Query({});
  if (!query || !query->exec()) return -1;
  RecordsModel model;
  model.setQuery(std::move(*query));
  QTableView table;
  table.resize(900, 500);
  table.setModel(&model);
  table.show();
  QApplication::processEvents();
  table.grab();  // painted
  const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  return model.rowCount() > 0 ? ms : -1;
}

double HistoryMs(const QString& path) {
  records::SqlRecords db;
  if (!db.Open(FileTarget(path))) return -1;
  std::vector<double> times;
  for (int i = 0; i < 20; ++i) {
    records::RecordFilter filter;
    filter.hardwareId = 1234 + i;
    QElapsedTimer clock;
    clock.start();
    const auto events = db.Events(filter, 0, 1000);
    times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    if (!events || events->size() != 100) return -1;
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTemporaryDir folder;
  const QString hundredThousand = folder.filePath(QStringLiteral("100k.sqlite"));
  const QString million = folder.filePath(QStringLiteral("1m.sqlite"));
  if (!Fill(hundredThousand, 100'000) || !Fill(million, 1'000'000)) {
    std::fprintf(stderr, "records_bench: could not fill the files\n");
    return 1;
  }
  std::printf("{\"first_rows_ms\": %.1f, \"events\": 100000}\n", FirstRowsMs(hundredThousand));
  std::printf("{\"history_ms\": %.2f, \"events\": 1000000}\n", HistoryMs(million));
  return 0;
}
