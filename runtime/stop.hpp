// SPDX-License-Identifier: 0BSD
// conrt's run-time error stop: the message with its back-trace, and the
// handlers that turn processor faults into stops.
#pragma once

#include <cstdint>

namespace conrt::detail {

// At start-up: records the loaded modules (so that the stop only does
// arithmetic) and installs the fault handlers.
void prepare_stop();

// Writes the message for error `number` at code address `place`, writes out
// the program's output and the message, and ends the process.
[[noreturn]] void stop_at(std::uint16_t number, std::uintptr_t place);

}  // namespace conrt::detail
