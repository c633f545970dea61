/*
 * Starts the program by setting the timer flag before the splash exists; a QPointer tracks the
 * splash, becoming null when it is deleted.
 */
#include "startup/module1.h"

#include <utility>

#include "startup/frm_splash.h"

namespace tqm {

Module1::Module1(Deps deps) : deps_(std::move(deps)) {}

Module1::~Module1() { delete splash_.data(); }

frmSplash* Module1::Splash() const { return splash_.data(); }

void Module1::Main() {
  SplashTimerOn = true;
  splash_ = new frmSplash(*this);
  splash_->show();
}

}  // namespace tqm
