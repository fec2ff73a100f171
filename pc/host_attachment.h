// A front end attached to a machine for one run: its host (host.h) and its observer, each
// optional, attached when the run starts and detached again however it ends, a fault
// included, so that the machine never calls into a front end that has gone.
#pragma once

#include "pc/host.h"
#include "pc/machine.h"

namespace pc {

class HostAttachment {
 public:
  HostAttachment(Machine& machine, Host* host, MachineObserver* observer) : machine_(machine) {
    machine_.SetObserver(observer);
    machine_.AttachHost(host);
  }
  ~HostAttachment() {
    machine_.AttachHost(nullptr);
    machine_.SetObserver(nullptr);
  }
  HostAttachment(const HostAttachment&) = delete;
  HostAttachment& operator=(const HostAttachment&) = delete;

 private:
  Machine& machine_;
};

}  // namespace pc
