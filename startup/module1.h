// The program's start: `Main` shows the splash, which opens the main window after 1.5 s.
#pragma once

#include <QPointer>
#include <functional>

#include "serial/runtime.h"
#include "startup/url_opener.h"

namespace tqm {

class frmSplash;

class Module1 {
 public:
  struct Deps {
    IRuntime& runtime;  // the splash's 100 ms timer; must outlive this object
    IUrlOpener& urls;
    // Creates (on first call) and shows the main window; the splash calls it once, at tick 15.
    std::function<void()> showMainWindow;
    // Ends the program (production: leave the event loop). Qt does not count a splash window as
    // the last window, so the splash calls this itself when it closes with no other window open.
    std::function<void()> endProgram;
  };

  explicit Module1(Deps deps);
  Module1(const Module1&) = delete;
  Module1& operator=(const Module1&) = delete;
  // Releases a splash that is still open, so its timer never outlives the runtime.
  ~Module1();

  // SplashTimerOn = true; shows the splash (not modal) and returns.
  void Main();

  // The splash while it is open; null once it has closed and been released.
  frmSplash* Splash() const;

  // True from Main until the splash opens the main window; while it is false an activation of the
  // splash stops its timer.
  bool SplashTimerOn = false;

 private:
  friend class frmSplash;
  Deps deps_;
  QPointer<frmSplash> splash_;
};

}  // namespace tqm
