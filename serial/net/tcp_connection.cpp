// The module of network ports (tqm4820-net): a connection over Qt Network, one QTcpSocket on the
// event thread. Only the connect and the open's negotiation wait (bounded by the network library's
// caller); reads take what has arrived and writes queue, so nothing else blocks the window.
#include <QTcpSocket>
#include <QtGlobal>

#include "serial/net_serial_lib.h"

namespace tqm {
namespace {

class QtNetConnection : public INetConnection {
 public:
  QtNetConnection() {
    // Small frames go out at once, not after the next acknowledgement.
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_, [this] {
      if (arrival_) arrival_();
    });
  }

  ConnectResult Connect(const std::string& host, std::uint16_t port, std::uint32_t timeoutMs) override {
    socket_.connectToHost(QString::fromStdString(host), port);
    if (socket_.waitForConnected(static_cast<int>(timeoutMs))) {
      socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
      return {};
    }
    ConnectResult result;
    switch (socket_.error()) {
      case QAbstractSocket::HostNotFoundError: result.failure = ConnectFailure::HostNotFound; break;
      case QAbstractSocket::ConnectionRefusedError: result.failure = ConnectFailure::Refused; break;
      case QAbstractSocket::SocketTimeoutError: result.failure = ConnectFailure::TimedOut; break;
      default:
        result.failure = ConnectFailure::Other;
        result.systemText = socket_.errorString().toStdString();
        break;
    }
    socket_.abort();
    return result;
  }

  bool WaitForBytes(std::uint32_t timeoutMs) override {
    if (socket_.bytesAvailable() > 0) return true;
    return socket_.waitForReadyRead(static_cast<int>(timeoutMs));
  }

  Bytes ReadAvailable() override {
    const QByteArray bytes = socket_.readAll();
    return Bytes(bytes.begin(), bytes.end());
  }

  bool Write(std::span<const std::uint8_t> bytes) override {
    if (!IsConnected()) return false;
    const qint64 n = socket_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    socket_.flush();  // hands the bytes to the system now, without waiting
    return n == static_cast<qint64>(bytes.size());
  }

  bool IsConnected() const override { return socket_.state() == QAbstractSocket::ConnectedState; }

  void SetArrival(std::function<void()> arrival) override { arrival_ = std::move(arrival); }

 private:
  QTcpSocket socket_;
  std::function<void()> arrival_;
};

}  // namespace
}  // namespace tqm

// The module's one entry point (serial/qt/qt_net_connection.cpp loads it): a new connection.
extern "C" Q_DECL_EXPORT tqm::INetConnection* tqm_new_net_connection() { return new tqm::QtNetConnection; }
