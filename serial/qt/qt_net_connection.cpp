/*
 * Makes connections through a factory function looked up in the module, and falls back to an
 * object whose connects all fail with the load error, so callers get a connection object either
 * way.
 */
#include "serial/qt/qt_net_connection.h"

#include "modules/module_loader.h"

namespace tqm {
namespace {

using NewNetConnection = INetConnection* (*)();

// What a network port gets when the module is missing: every connect fails with the loader's words.
class MissingNetConnection : public INetConnection {
 public:
  explicit MissingNetConnection(std::string why) : why_(std::move(why)) {}
  ConnectResult Connect(const std::string&, std::uint16_t, std::uint32_t) override {
    return {ConnectFailure::Other, why_};
  }
  bool WaitForBytes(std::uint32_t) override { return false; }
  Bytes ReadAvailable() override { return {}; }
  bool Write(std::span<const std::uint8_t>) override { return false; }
  bool IsConnected() const override { return false; }
  void SetArrival(std::function<void()>) override {}

 private:
  std::string why_;
};

}  // namespace

std::unique_ptr<INetConnection> QtNetConnector::NewConnection() {
  // Static, so the lookup runs once and its outcome is kept: after a failed load, later calls do
  // not try again.
  static const ModuleSymbol entry = LoadModuleSymbol(QStringLiteral("tqm4820-net"), "tqm_new_net_connection");
  if (entry.address == nullptr) return std::make_unique<MissingNetConnection>(entry.error.toStdString());
  // The cast is unchecked: the module's function must match NewNetConnection, and the caller owns
  // what it returns.
  return std::unique_ptr<INetConnection>(reinterpret_cast<NewNetConnection>(entry.address)());
}

}  // namespace tqm
