// The program's start on a virtual runtime, as far as its splash; the splash's link opens no
// browser. For the tests that look at the splash as it first shows.
#pragma once

#include <QString>

#include "startup/frm_splash.h"
#include "startup/module1.h"
#include "startup/url_opener.h"
#include "tests/support/virtual_runtime.h"

namespace tqm::test {

class NoBrowser : public IUrlOpener {
 public:
  void Open(const QString&) override {}
};

struct StartedSplash {
  VirtualRuntime runtime;
  NoBrowser urls;
  Module1 module{{runtime, urls, [] {}, [] {}}};

  StartedSplash() { module.Main(); }
  frmSplash* splash() const { return module.Splash(); }
};

}  // namespace tqm::test
