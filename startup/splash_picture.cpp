/*
 * Keeps one pending decode in a function-local static future; get() leaves that future invalid, so
 * a later take decodes the picture directly on the caller's thread.
 */
#include "startup/splash_picture.h"

#include <QString>
#include <future>

namespace tqm {
namespace {

QImage Decode() { return QImage(QStringLiteral(":/tqm4820/splash.png")); }

std::future<QImage>& Pending() {
  static std::future<QImage> pending;
  return pending;
}

}  // namespace

void StartDecodingSplashPicture() { Pending() = std::async(std::launch::async, Decode); }

QImage TakeSplashPicture() {
  std::future<QImage>& pending = Pending();
  return pending.valid() ? pending.get() : Decode();
}

}  // namespace tqm
