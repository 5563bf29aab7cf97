// SPDX-License-Identifier: 0BSD
// Failing the Nth read or write. The child installs a seccomp filter that
// hands every read and write system call on descriptors 0 and 1 to the
// harness; the harness lets each go on, except the Nth, which fails with the
// chosen error. This sits below every library, so stdio, iostreams and the
// runtime's raw calls are all counted alike.
#pragma once

#include <utility>

#include "fd.hpp"
#include "run.hpp"

namespace harness::io_failure {

// In the child, before exec: installs the filter and sends its listener over
// `socket`.
void hand_over_listener(int socket);

// In the harness: the listener the child sent over `socket`.
Fd receive_listener(int socket);

// Answers the calls the listener reports: counts each in `result->io_calls`;
// the `options.fail_call`th fails with `options.fail_errno`, and
// `result->failed_write` tells whether it was a write.
class Injector {
 public:
  Injector(Fd listener, const Options& options) : listener_(std::move(listener)), options_(options) {}
  int fd() const { return listener_.get(); }
  // Answers one pending call.
  void answer(Result* result);

 private:
  Fd listener_;
  const Options& options_;
};

}  // namespace harness::io_failure
