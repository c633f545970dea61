// Test main for programs that need Qt's event loop but no windows. The process ends as the
// programs' own do (files::EndProcess), after the tests and the application are gone.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "files/process_end.h"

namespace {

int RunTests(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}

}  // namespace

int main(int argc, char** argv) { tqm::files::EndProcess(RunTests(argc, argv)); }
