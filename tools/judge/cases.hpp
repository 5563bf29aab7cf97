// SPDX-License-Identifier: 0BSD
// The cases the judge's operands name: <name>.in files, and folders of them,
// flat or in the layout of a problem package (data/sample, data/secret and
// the groups below them), in natural order.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace judge {

struct Case {
  std::string name;  // the .in file's path from the operand folder, without ".in"
  std::filesystem::path input, answer;
  // When not empty the case is not run: the verdict's kind ("no input",
  // "no answer") and its line.
  std::string refused_kind, refused_line;
};

// Names in natural order: runs of digits compared as numbers ("2" before
// "10"; of equal numbers, the one with fewer leading zeros first), other
// bytes as bytes.
bool natural_less(std::string_view a, std::string_view b);

// Every case of the operands, in their order, each folder's in natural order.
// A folder that holds a folder named data is a problem package: its cases are
// those below data. Subfolders are cases' groups; their cases are named by
// their path ("secret/group1/3"). A case file or folder found there that is a
// symbolic link leading out of the operand's folder is refused, not followed,
// and so is an answer that does; a folder met again through a link is judged
// once. A <name>.in operand is taken as it stands, through its links.
// An operand that is neither a folder nor an existing <name>.in sets
// `problem`.
std::vector<Case> find_cases(const std::vector<std::string>& operands, std::string* problem);

}  // namespace judge
