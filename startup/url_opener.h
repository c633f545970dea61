// Opening a web address with the desktop's default handler, behind an interface so tests see the
// address without starting a browser.
#pragma once

#include <QString>

namespace tqm {

class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  // Fire and forget: the outcome is not examined and nothing is reported.
  virtual void Open(const QString& address) = 0;
};

class DesktopUrlOpener : public IUrlOpener {
 public:
  void Open(const QString& address) override;
};

}  // namespace tqm
