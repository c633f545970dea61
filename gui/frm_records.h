// "调试记录": the commissioning records in a table that fetches its rows as it scrolls (Qt's
// model/view over Qt SQL), filtered by hardware identifier, station, date range, action and
// result; the selected record's details; "导出 CSV…"; "调试报告…" for the selected module (PDF, or
// HTML by the file's name); and the settings: "操作员", recording on or off, "数据库…".
#pragma once

#include <QSqlQueryModel>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "records/qt/sql_records.h"
#include "records/record_store.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

namespace tqm {

class IMessageBox;
class WindowRecords;

// The rows as shown: local time, the action's name, the result and the rest as stored.
class RecordsModel : public QSqlQueryModel {
 public:
  using QSqlQueryModel::QSqlQueryModel;
  QVariant data(const QModelIndex& index, int role) const override;
};

class frmRecords : public QWidget {
 public:
  frmRecords(WindowRecords& records, IMessageBox& messages, QWidget* parent = nullptr);
  ~frmRecords() override;

  // Opens the database afresh and shows the rows the filters select.
  void Reload();
  // What the filters select, as the history's filter.
  records::RecordFilter Filter() const;
  QTableView* Table() const { return table_; }
  RecordsModel* Model() const { return model_; }
  QString DetailsText() const;
  // The CSV of every row the filters select; the report of one module (PDF unless the name ends
  // in .html). Each returns the error, empty on success.
  QString ExportCsv(const QString& path);
  QString SaveReport(std::int64_t hardwareId, const QString& path);
  // "数据库…" with this text: the error, or nothing once the table shows the new database.
  std::optional<std::string> UseDatabase(const QString& text);

 private:
  void Build();
  void ForgetQuery();
  void ShowDetails();
  void ExportClicked();
  void ReportClicked();
  void DatabaseClicked();
  void ShowState();

  WindowRecords& records_;
  IMessageBox& messages_;
  records::SqlRecords db_;
  RecordsModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  QLineEdit* hardwareId_ = nullptr;
  QLineEdit* station_ = nullptr;
  QCheckBox* dated_ = nullptr;
  QDateEdit* from_ = nullptr;
  QDateEdit* to_ = nullptr;
  QComboBox* action_ = nullptr;
  QComboBox* result_ = nullptr;
  QPlainTextEdit* details_ = nullptr;
  QLineEdit* operator_ = nullptr;
  QCheckBox* enabled_ = nullptr;
  QLabel* database_ = nullptr;
  QLabel* state_ = nullptr;
};

}  // namespace tqm
