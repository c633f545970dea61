// Test main for programs that show widgets: a QApplication around the tests. Without an explicit
// QT_QPA_PLATFORM the tests draw offscreen, so they need no display (test discovery runs the
// program without the tests' environment, too).
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
