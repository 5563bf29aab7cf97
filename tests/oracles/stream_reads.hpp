// SPDX-License-Identifier: 0BSD
// The plain programs' reader against the stream's own formatted input, on the
// same input handed out in the same pieces: the shared reference of the
// reader's tests and its fuzz target. No test framework here; callers check
// what the functions return.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ios>
#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "reader.hpp"

namespace oracles {

constexpr std::size_t never = static_cast<std::size_t>(-1);

// Input handed out as its pieces, one per system read; the read of piece
// `fails_at` fails, as a system read does.
struct Script {
  std::vector<std::string> pieces;
  std::size_t fails_at = never;
};

// The reader's source for a Script. Counts the pieces taken, and notes a
// piece larger than the room offered and a read asked for after the end.
struct ScriptSource {
  const Script* script = nullptr;
  std::size_t taken = 0;
  bool asked_after_end = false;
  bool ended = false;
  bool piece_too_large = false;

  std::ptrdiff_t read(char* into, std::size_t size) {
    if (taken >= script->pieces.size() || taken == script->fails_at) {
      asked_after_end |= ended;
      ended = true;
      return taken == script->fails_at ? -1 : 0;
    }
    const std::string& piece = script->pieces[taken++];
    piece_too_large |= piece.size() > size;
    piece.copy(into, size);
    return static_cast<std::ptrdiff_t>(piece.size() < size ? piece.size() : size);
  }
};

// The stream's buffer for a Script: one piece per underflow; the failing
// read throws, as the file buffer does on a failed system read.
class ScriptBuffer : public std::streambuf {
 public:
  explicit ScriptBuffer(const Script& script) : script_(script) {}
  std::size_t taken = 0;

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (taken == script_.fails_at) throw std::ios_base::failure("read failed");
    if (taken >= script_.pieces.size()) return traits_type::eof();
    piece_ = script_.pieces[taken++];
    setg(piece_.data(), piece_.data(), piece_.data() + piece_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  const Script& script_;
  std::string piece_;
};

// What one read gave: whether it succeeded, the value, and the pieces taken
// by then.
struct Outcome {
  bool ok;
  std::int64_t value;
  std::size_t taken;
  bool operator==(const Outcome&) const = default;
};

inline void PrintTo(const Outcome& o, std::ostream* out) {
  *out << (o.ok ? "ok " : "failed ") << o.value << " after " << o.taken;
}

// Reads `widths` (one per read, 0: 16, 1: 32, 2: 64 bits) from the script
// with the stream; sets `*bad` when the stream ends up bad (a failed system
// read).
inline std::vector<Outcome> stream_reads(const Script& script, const std::vector<int>& widths, bool* bad) {
  ScriptBuffer buffer(script);
  std::istream in(&buffer);
  std::vector<Outcome> outcomes;
  for (const int width : widths) {
    Outcome o{};
    if (width == 0) {
      std::int16_t v;
      o.ok = static_cast<bool>(in >> v), o.value = v;
    } else if (width == 1) {
      std::int32_t v;
      o.ok = static_cast<bool>(in >> v), o.value = v;
    } else {
      std::int64_t v;
      o.ok = static_cast<bool>(in >> v), o.value = v;
    }
    if (!o.ok) o.value = 0;
    o.taken = buffer.taken;
    outcomes.push_back(o);
  }
  *bad = in.bad();
  return outcomes;
}

// The reader's side, with what it must never do noted as faults.
struct ReaderReads {
  std::vector<Outcome> outcomes;
  bool unreadable = false;          // the reader's failed-system-read flag
  bool changed_on_failure = false;  // a failed read changed its variable
  bool asked_after_end = false;     // a system read was asked for after the end
  bool piece_too_large = false;     // the script offered more than the buffer holds
  bool failed_flag_wrong = false;   // failed() disagrees with the last read
};

template <std::size_t Size>
ReaderReads reader_reads(const Script& script, const std::vector<int>& widths) {
  auto in = std::make_unique<reader::Reader<ScriptSource, Size>>(ScriptSource{&script});
  ReaderReads r;
  for (const int width : widths) {
    Outcome o{};
    const auto read = [&](auto sentinel) {
      auto v = sentinel;
      o.ok = in->read(v);
      if (!o.ok) r.changed_on_failure |= v != sentinel;
      o.value = o.ok ? v : 0;
    };
    if (width == 0) {
      read(std::int16_t{-12345});
    } else if (width == 1) {
      read(std::int32_t{-123456789});
    } else {
      read(std::int64_t{-1234567890123});
    }
    o.taken = in->source().taken;
    r.outcomes.push_back(o);
  }
  r.asked_after_end = in->source().asked_after_end;
  r.piece_too_large = in->source().piece_too_large;
  r.failed_flag_wrong = !r.outcomes.empty() && in->failed() != !r.outcomes.back().ok;
  r.unreadable = in->unreadable();
  return r;
}

}  // namespace oracles
