/*
 * Tries the two places a module may lie, in order, and returns the first symbol address found, or
 * the joined errors of both.
 */
#include "modules/module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>

namespace tqm {

ModuleSymbol LoadModuleSymbol(const QString& module, const char* symbol) {
  const QDir programDir(QCoreApplication::applicationDirPath());
  const QStringList candidates = {programDir.filePath(module),
                                  programDir.filePath(QStringLiteral(TQM_MODULE_DIR_FROM_BIN "/") + module)};
  ModuleSymbol found;
  QStringList errors;
  for (const QString& path : candidates) {
    QLibrary library(path);  // never unloaded (QLibrary's destructor leaves it loaded)
    if (library.load()) {
      found.address = reinterpret_cast<void*>(library.resolve(symbol));
      if (found.address != nullptr) return found;
    }
    // Reached also when the library loaded but lacks the symbol, so the second path still gets its
    // turn.
    errors << library.errorString();
  }
  found.error = errors.join(QStringLiteral("; "));
  return found;
}

}  // namespace tqm
