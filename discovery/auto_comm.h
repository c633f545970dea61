// cAutoComm: the port and rate scanner. (Being built.)
#pragma once

namespace tqm {

class cAutoComm {
 public:
  virtual ~cAutoComm() = default;
};

}  // namespace tqm
