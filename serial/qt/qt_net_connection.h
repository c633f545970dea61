// Network ports' connections: each made by the module tqm4820-net (serial/net/, over Qt Network),
// which the first connection loads, so that a tool that opens no network port never loads Qt
// Network. Where the module cannot be loaded, the connection fails to connect and says why.
#pragma once

#include "serial/net_serial_lib.h"

namespace tqm {

class QtNetConnector : public INetConnector {
 public:
  std::unique_ptr<INetConnection> NewConnection() override;
};

}  // namespace tqm
