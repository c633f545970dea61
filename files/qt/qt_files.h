// The file layer (files/files.h) in Qt Core's types, for the windows: the same rules, with QString
// paths and reasons and QByteArray contents.
#pragma once

#include <QByteArray>
#include <QString>

#include "files/files.h"

namespace tqm {

// Replaces `path` with `bytes` (files::WriteWhole); false with `error` (if given) saying why.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error,
                    files::IFileCalls& calls = files::SystemFileCalls());

// Reads `path` whole into `bytes` if it is a regular file of at most `limit` bytes
// (files::ReadSmall). The reason for a failure; empty when `bytes` holds the file.
QString ReadSmallFile(const QString& path, qint64 limit, QByteArray* bytes);

// A path as the system writes it, for the user's eyes: "Z:\logs\a.csv" on Windows.
QString ShownPath(const QString& path);

}  // namespace tqm
