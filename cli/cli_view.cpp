/*
 * Keeps each control as a plain State in a map and answers the console core from it. Setters
 * create an entry on first use, while getters go through Get, which falls back to a default State,
 * so reading adds nothing to the map.
 */
#include "cli/cli_view.h"

namespace tqm::cli {

std::string CliView::Text(Control c) const {
  const State& s = Get(c);
  // Text set explicitly wins over the selection: items {"A", "B"}, index 1 and an empty text give
  // "B".
  if (!s.items.empty() && s.index >= 0 && s.index < static_cast<int>(s.items.size()) && s.text.empty()) {
    return s.items[static_cast<std::size_t>(s.index)];
  }
  return s.text;
}

std::string CliView::ListItem(Control c, int index) const {
  const State& s = Get(c);
  return index >= 0 && index < static_cast<int>(s.items.size()) ? s.items[static_cast<std::size_t>(index)]
                                                                 : std::string{};
}

void CliView::SetListItems(Control c, const std::vector<std::string>& items,
                           const std::vector<std::string>& toolTips) {
  State& s = states_[c];
  s.items = items;
  s.toolTips = toolTips;
  // The old position could name a different entry of the new list or lie past its end.
  s.index = -1;
}

void CliView::MonitorAppend(const std::string& text) {
  if (!onMonitorLine) return;
  std::string line = text.ends_with("\r\n") ? text.substr(0, text.size() - 2) : text;
  for (std::size_t at = line.find("\r\n"); at != std::string::npos; at = line.find("\r\n", at)) line.replace(at, 2, "\n");
  onMonitorLine(line);
}

const CliView::State& CliView::Get(Control c) const {
  // Static because Get returns a reference, which must outlive the call.
  static const State kEmpty;
  const auto found = states_.find(c);
  return found == states_.end() ? kEmpty : found->second;
}

std::optional<std::string> CliHostParts::Read(const std::string& section, const std::string& key) {
  const auto found = values_.find(section + "/" + key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

void CliHostParts::Write(const std::string& section, const std::string& key, const std::string& value) {
  values_[section + "/" + key] = value;
}

void CliHostParts::Show(const std::string& text, MessageIcon, const std::string&) { lastMessage = text; }

}  // namespace tqm::cli
