// The tool's executable. The program ends when its last window closes.
#include <QApplication>

#include "app/tool_app.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tqm::ToolApp::NameApplication();
  tqm::ToolApp tool;
  tool.Start();
  const int code = QApplication::exec();
  tool.FinishWorkInFlight();
  return code;
}
