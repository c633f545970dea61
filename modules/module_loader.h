// The tool's own modules: parts that only some windows or ports need (the chart over Qt Charts,
// network ports over Qt Network), built as shared modules and loaded when first used, so that
// the tool starts without those libraries. A module is looked for beside the program (the build
// tree, the Windows folder), then where the package puts it relative to the program
// (../lib/tqm4820/modules from bin). A loaded module stays loaded: what it made lives on.
#pragma once

#include <QString>

namespace tqm {

struct ModuleSymbol {
  void* address = nullptr;  // null when the module or its symbol was not found; `error` says why
  QString error;
};

// `module` without prefix or suffix ("tqm4820-chart"); `symbol` a C name the module exports.
ModuleSymbol LoadModuleSymbol(const QString& module, const char* symbol);

}  // namespace tqm
