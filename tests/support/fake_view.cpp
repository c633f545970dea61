/*
 * Keeps a control's entries, selection and free text in one record and works out the shown text
 * from them. A selected entry shows only while the stored text is empty, so the functions here
 * that change the selection or the entries set both fields together.
 */
#include "tests/support/fake_view.h"

namespace tqm::test {

const FakeView::State& FakeView::Get(Control c) const {
  // A control nobody has set reads as the defaults; the static gives the returned reference
  // something lasting to refer to.
  static const State kEmpty;
  auto it = states_.find(c);
  return it == states_.end() ? kEmpty : it->second;
}

std::string FakeView::Text(Control c) const {
  const State& s = Get(c);
  if (!s.items.empty() && s.index >= 0 && s.index < static_cast<int>(s.items.size()) &&
      s.text.empty()) {
    return s.items[static_cast<std::size_t>(s.index)];
  }
  if (!s.items.empty() && s.text.empty()) return {};
  return s.text;
}

int FakeView::ListIndex(Control c) const { return Get(c).index; }

void FakeView::SetListIndex(Control c, int index) {
  State& s = states_[c];
  s.index = index;
  s.text.clear();
}

void FakeView::Choose(Control c, int index) {
  // The selection is stored before the hook runs, so the hook reads the new entry.
  SetListIndex(c, index);
  if (onListChanged) onListChanged(c);
}

std::string FakeView::ListItem(Control c, int index) const {
  const State& s = Get(c);
  if (index < 0 || index >= static_cast<int>(s.items.size())) return {};
  return s.items[static_cast<std::size_t>(index)];
}

void FakeView::SetListItems(Control c, const std::vector<std::string>& items,
                            const std::vector<std::string>& toolTips) {
  State& s = states_[c];
  s.items = items;
  s.toolTips = toolTips;
  s.index = -1;
  s.text.clear();
}

void FakeView::Type(Control c, const std::string& text) {
  State& s = states_[c];
  s.index = -1;
  for (std::size_t i = 0; i < s.items.size(); ++i) {
    // There is no early exit, so of several equal entries the last is selected.
    if (s.items[i] == text) s.index = static_cast<int>(i);
  }
  s.text = s.index >= 0 ? std::string{} : text;
}

}  // namespace tqm::test
