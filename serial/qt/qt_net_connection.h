// Network ports' connections over Qt Network: one QTcpSocket each, on the event thread. Only
// the connect and the open's negotiation wait (bounded by the network library's caller); reads
// take what has arrived and writes queue, so nothing else blocks the window.
#pragma once

#include "serial/net_serial_lib.h"

namespace tqm {

class QtNetConnector : public INetConnector {
 public:
  std::unique_ptr<INetConnection> NewConnection() override;
};

}  // namespace tqm
