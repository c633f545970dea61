#include "startup/url_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace tqm {

void DesktopUrlOpener::Open(const QString& address) {
  // StrictMode: a malformed address is refused by Qt instead of being guessed into something else.
  QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

}  // namespace tqm
