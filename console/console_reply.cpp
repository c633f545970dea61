// The core's side of a reply: takes what the channel gathered, checks it as one frame, applies
// what the decoder reads from it, and logs it.
#include "codec/frame.h"
#include "console/console_core.h"
#include "console/decoder.h"
#include "console/model_input_types.h"
#include "texts/catalogue.h"

namespace tqm {

void ConsoleCore::DecodeReply() {
  if (pendingCommand_ == kScanning || !oComm_) return;  // no channel once unloaded
  const std::size_t dropped = oComm_->Dropped();
  DecodeBytes(oComm_->GetData(), dropped);
}

void ConsoleCore::DecodeBytes(const Bytes& reply, std::size_t dropped) {
  if (reply.empty()) return;
  // Beyond the channel's buffer the bytes are gone; the technician learns how many.
  const auto sayDropped = [&] {
    if (dropped > 0 && allowMonitor_) {
      AppendMonitor(Say(txt::kReceiveBufferFull, {std::to_string(dropped)}));
    }
  };
  // Bytes that are no frame (a stray byte at line turnaround, two replies run together) fill
  // nothing, but the technician sees what arrived. A single byte has no check to pass.
  if (reply.size() < 2 || !CheckCRC(reply, static_cast<std::int16_t>(reply.size()))) {
    if (allowMonitor_) AppendMonitor(Say(txt::kMonitorReceivedBadCheck) + FrameBreak() + GetHEXString(reply));
    sayDropped();
    // A running list learns of it after the monitor line, as the technician does.
    if (sequencer_ && sequencer_->AwaitingReply()) sequencer_->TakeReply(reply, false);
    return;
  }

  const DecodedReply decoded = DecodeReplyFor(pendingCommand_, reply, SelectedModel(deps_.view));
  ApplyDecoded(reply, decoded);
  sayDropped();
  if (!(sequencer_ && sequencer_->AwaitingReply())) ButtonReplied.Raise(lastFrame_, reply);
  // A running list takes the decoded reply after its monitor lines, as a button's field would.
  if (sequencer_ && sequencer_->AwaitingReply()) sequencer_->TakeReply(reply, true);
}

void ConsoleCore::ApplyDecoded(const Bytes& reply, const DecodedReply& decoded) {
  for (const FieldUpdate& update : decoded.updates) {
    if (update.kind == FieldUpdate::Kind::Text) {
      deps_.view.SetText(update.field, update.text);
    } else {
      SelectFromReply(update.field, update.position);
    }
  }
  if (!decoded.message.empty()) ShowMessage(decoded.message, MessageIcon::None);
  if (allowMonitor_) AppendMonitor(Say(txt::kMonitorReceived) + FrameBreak() + GetHEXString(reply));
  if (decoded.exceptionLine) AppendMonitor(*decoded.exceptionLine);
}

// A selection made in code: -1 clears it, a position the list lacks leaves it as it is, and the
// rate list's guard runs on what was chosen.
void ConsoleCore::SelectFromReply(Control list, int position) {
  IConsoleView& view = deps_.view;
  if (position >= view.ListCount(list)) return;
  view.SetListIndex(list, position < 0 ? -1 : position);
  if (list == Control::bt) RateListTouched();
}

}  // namespace tqm
