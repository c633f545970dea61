// What the console needs from its host beyond the serial line and the event loop: the per-user
// settings store and message boxes. Production binds these to QSettings and QMessageBox.
#pragma once

#include <optional>
#include <string>

namespace tqm {

class ISettingsStore {
 public:
  virtual ~ISettingsStore() = default;
  // nullopt when the key is missing (or the store cannot be read).
  virtual std::optional<std::string> Read(const std::string& section, const std::string& key) = 0;
  virtual void Write(const std::string& section, const std::string& key, const std::string& value) = 0;
  // Why the stored settings could not be read at the start (the defaults are used), in Chinese;
  // empty when they could.
  virtual std::string ReadProblem() const { return {}; }
  // Why the last write was not stored, in Chinese; empty when it was.
  virtual std::string WriteProblem() const { return {}; }
};

enum class MessageIcon { None, Information };

class IMessageBox {
 public:
  virtual ~IMessageBox() = default;
  // A modal box with one OK button; returns when it is closed. An empty title shows the
  // application's title. Texts are UTF-8.
  virtual void Show(const std::string& text, MessageIcon icon, const std::string& title) = 0;
};

}  // namespace tqm
