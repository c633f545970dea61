// The request path a sequencer sends on, as its owner (the console core) hands it over: the
// channel, whether a list may start, whether a reply waits for its decode, and the one way a
// frame goes out. The owner hands each reply back through RequestSequencer::TakeReply.
#pragma once

#include "codec/frame.h"
#include "serial/comm.h"

namespace tqm {

class IRequestLine {
 public:
  virtual ~IRequestLine() = default;
  // The channel the requests go out on: its port, rate and framing, and what it gathered.
  virtual cComm& Channel() = 0;
  // A list may start: the line is ready, the port open, nothing else (a scan) uses it.
  virtual bool FreeForSequence() const = 0;
  // A reply came and waits for the owner's decode; TakeReply follows.
  virtual bool ReplyAwaitingDecode() const = 0;
  // Sends a request frame (without its check) by the owner's request path, monitor line
  // included.
  virtual void SendRequest(const Bytes& frame) = 0;
  // A reply the sequencer took off the line itself (a list on the whole-reply path): the owner
  // shows it as its reply path shows one (the same monitor lines) and hands it back through
  // TakeReply.
  virtual void ShowReply(const Bytes& reply) = 0;
};

}  // namespace tqm
