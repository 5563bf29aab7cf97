// SPDX-License-Identifier: 0BSD
#include "message_window.hpp"

#include <algorithm>

namespace symbolize {
namespace {

constexpr std::string_view head = "Runtime error ";

}  // namespace

void MessageWindow::add(std::string_view piece) {
  // Counted before the early return, so pieces that arrive after the window is full still count.
  seen_ += piece.size();
  if (full_) return;
  if (found_) {
    keep(piece);
    return;
  }
  // The first line's beginning may lie partly in the last piece.
  std::string joined = before_;
  joined += piece;
  const std::size_t at = joined.find(head);
  if (at != std::string::npos) {
    found_ = true;
    before_.clear();
    keep(std::string_view(joined).substr(at));
    return;
  }
  // The head has 14 characters, so the last 13 bytes hold the longest beginning still incomplete.
  // They come from `joined`, not `piece`, so a head spread over many tiny pieces is found.
  before_ = joined.substr(joined.size() - std::min(joined.size(), head.size() - 1));
}

void MessageWindow::keep(std::string_view piece) {
  for (std::size_t at = 0; at < piece.size() && !full_;) {
    const std::size_t end = piece.find('\n', at);
    const std::size_t stop = end == std::string_view::npos ? piece.size() : end + 1;
    const std::size_t room = most_bytes - kept_.size();
    kept_.append(piece.substr(at, std::min(stop - at, room)));
    // A newline counts only if it fitted in the room left; a line cut by the byte limit is not a
    // whole line.
    if (end != std::string_view::npos && stop - at <= room) ++lines_;
    full_ = lines_ == most_lines || kept_.size() == most_bytes;
    at = stop;
  }
}

}  // namespace symbolize
