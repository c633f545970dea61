// The splash's picture, decoded on a thread of its own while the application sets up its
// language and fonts: its PNG takes about as long to decode as those take, and the splash needs
// it only once it is built, so the splash shows that much sooner.
#pragma once

#include <QImage>

namespace tqm {

// Starts the decode; call once the QApplication exists.
void StartDecodingSplashPicture();

// The decoded picture, waiting for the decode if it is still running; decodes here when none was
// started. The next call decodes again: the picture's memory goes with the splash.
QImage TakeSplashPicture();

}  // namespace tqm
