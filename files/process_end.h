// The end of a console program's process, once its own teardown is done (files written, the
// records' thread ended): standard output and error are flushed, and on Windows the process ends
// without the runtime's library teardown. Under wine that teardown (libstdc++ deleting its thread
// keys) could wait for good on a lock of the mingw thread library left held by another thread:
// after the records' database thread had written, 28 of 60 runs of the command line never ended
// (tools/windows/wine-cli-exit), and test programs of the windows hung in the same way. The
// window program, a GUI one, ended at each of 50 closes measured, and ends as usual.
#pragma once

namespace tqm::files {

[[noreturn]] void EndProcess(int code);

}  // namespace tqm::files
