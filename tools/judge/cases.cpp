// SPDX-License-Identifier: 0BSD
#include "cases.hpp"

#include <algorithm>
#include <set>

#include "compare.hpp"

namespace judge {
namespace fs = std::filesystem;
namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// The run of digits from `at`, without its leading zeros, and its length.
std::string_view number_at(std::string_view text, std::size_t at, std::size_t* end) {
  // A number is kept as text and never converted, so its length has no limit. The caller has to
  // point `at` at a digit: "007a" from 0 sets `end` to 3 and gives "7".
  std::size_t stop = at;
  while (stop < text.size() && digit(text[stop])) ++stop;
  *end = stop;
  // Stops one digit short of the end, so "000" gives "0" and not an empty run.
  std::size_t first = at;
  while (first + 1 < stop && text[first] == '0') ++first;
  return text.substr(first, stop - first);
}

// True when `path` (absolute, normal) lies in `folder` (absolute, normal).
bool lies_in(const fs::path& path, const fs::path& folder) {
  // Compares whole path components, not characters, so /a/bc does not lie in /a/b. A folder lies
  // in itself.
  auto it = path.begin();
  for (const fs::path& part : folder) {
    // A path with a slash at its end yields an empty last component, which would match nothing.
    if (part.empty()) continue;
    if (it == path.end() || *it != part) return false;
    ++it;
  }
  return true;
}

struct Walk {
  fs::path root;  // canonical
  // Canonical paths of the folders entered so far for one operand; each operand starts with an
  // empty set.
  std::set<fs::path> seen;
  std::vector<Case>* cases;
};

// The link `path` leads out of the walk's folder: the line that says so.
std::string leads_out(const Walk& walk, const fs::path& path) {
  std::error_code error;
  const fs::path target = fs::weakly_canonical(path, error);
  if (error || lies_in(target, walk.root)) return "";
  return shown(path.string()) + " leads out of the case folder (to " + shown(target.string()) + ")";
}

Case case_of(const fs::path& input, std::string name) {
  Case found;
  found.name = std::move(name);
  found.input = input;
  found.answer = fs::path(input).replace_extension(".ans");
  return found;
}

// A case found in a folder: refused when its files are links leading out.
void add_case(const Walk& walk, const fs::path& input, std::string name) {
  Case found = case_of(input, std::move(name));
  std::error_code error;
  // The input is checked before the answer, so when both lead out the case is refused as "no
  // input".
  std::string out = fs::is_symlink(input, error) ? leads_out(walk, input) : "";
  if (!out.empty()) {
    found.refused_kind = "no input";
    found.refused_line = "no input: " + out;
  } else if (fs::is_symlink(found.answer, error) && !(out = leads_out(walk, found.answer)).empty()) {
    found.refused_kind = "no answer";
    found.refused_line = "no answer: " + out;
  }
  walk.cases->push_back(std::move(found));
}

// Walks depth first and appends to `walk.cases`. `prefix` is empty at the top and otherwise ends
// in "/", which the naming below relies on.
void walk_folder(Walk& walk, const fs::path& folder, const std::string& prefix) {
  std::error_code error;
  const fs::path canonical = fs::canonical(folder, error);
  // The folder is marked before its entries are read, so a link back to a parent ends the
  // recursion here.
  if (error || !walk.seen.insert(canonical).second) return;
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    entries.push_back(it->path());
  // A listing that breaks off midway is dropped whole, and one refused case stands for the folder
  // so that the failure shows.
  if (error) {
    Case unlisted;
    unlisted.name = prefix.empty() ? "." : prefix.substr(0, prefix.size() - 1);
    unlisted.refused_kind = "no input";
    unlisted.refused_line = "no input: cannot list the folder " + shown(folder.string()) + ": " + error.message();
    walk.cases->push_back(std::move(unlisted));
    return;
  }
  // A case sorts by its name: "fifo" before "fifo-answer", whatever the
  // bytes after the names.
  const auto sort_name = [](const fs::path& entry) {
    // With the extension left on, "fifo-answer.in" would come first, since '-' is a smaller byte
    // than '.'.
    return entry.extension() == ".in" ? entry.stem().string() : entry.filename().string();
  };
  std::sort(entries.begin(), entries.end(),
            [&](const fs::path& a, const fs::path& b) { return natural_less(sort_name(a), sort_name(b)); });
  for (const fs::path& entry : entries) {
    const std::string file_name = entry.filename().string();
    // is_symlink looks at the entry itself, while is_directory follows it, so a linked folder sets
    // both.
    const bool link = fs::is_symlink(entry, error);
    const bool is_folder = fs::is_directory(entry, error);
    if (is_folder && entry.extension() == ".ans") {
      continue;  // an answer's place, said of its case
    } else if (is_folder) {
      const std::string out = link ? leads_out(walk, entry) : "";
      if (out.empty()) {
        walk_folder(walk, entry, prefix + file_name + "/");
      } else {
        Case refused;
        refused.name = prefix + file_name;
        refused.refused_kind = "no input";
        refused.refused_line = "no input: the folder " + out;
        walk.cases->push_back(std::move(refused));
      }
    } else if (entry.extension() == ".in") {
      add_case(walk, entry, prefix + entry.stem().string());
    }
  }
}

}  // namespace

bool natural_less(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (digit(a[i]) && digit(b[j])) {
      std::size_t a_end = 0, b_end = 0;
      const std::string_view x = number_at(a, i, &a_end), y = number_at(b, j, &b_end);
      // Without leading zeros the longer run is the larger number: "a9" comes before "a10" because
      // 1 < 2 digits.
      if (x.size() != y.size()) return x.size() < y.size();
      if (x != y) return x < y;
      // Same value, so the run lengths with zeros decide: "1" before "01".
      if (a_end - i != b_end - j) return a_end - i < b_end - j;
      i = a_end;
      j = b_end;
      continue;
    }
    // Plain char may be signed; the casts put bytes above 127 after ASCII on every platform.
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
    ++i;
    ++j;
  }
  // The name that ends first is the smaller. Equal names give false, as std::sort needs of its
  // comparison.
  return a.size() - i < b.size() - j;
}

// One bad operand discards the cases already found. `problem` is written only then.
std::vector<Case> find_cases(const std::vector<std::string>& operands, std::string* problem) {
  std::vector<Case> cases;
  for (const std::string& operand : operands) {
    std::error_code error;
    if (fs::is_directory(operand, error)) {
      // The root is the operand and not its data folder, so links from data to elsewhere in the
      // package are still followed.
      Walk walk{fs::weakly_canonical(operand, error), {}, &cases};
      const fs::path package = fs::path(operand) / "data";
      walk_folder(walk, fs::is_directory(package, error) ? package : fs::path(operand), "");
    } else if (fs::path(operand).extension() == ".in" && fs::exists(operand, error)) {
      // Named on the command line: taken as it stands, through its links.
      cases.push_back(case_of(operand, fs::path(operand).stem().string()));
    } else {
      *problem = shown(operand) + " is neither a folder nor a case's <name>.in file";
      return {};
    }
  }
  return cases;
}

}  // namespace judge
