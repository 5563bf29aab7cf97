// SPDX-License-Identifier: 0BSD
#include "manifest.hpp"

#include <fstream>
#include <map>
#include <sstream>

#include "target.hpp"

namespace harness {

namespace {

using Row = std::map<std::string, std::string>;  // column name -> value

// Two tabs in a row keep the empty value between them, but a tab that ends the line adds no field,
// and an empty line gives none at all.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream text(line);
  std::string field;
  while (std::getline(text, field, '\t')) out.push_back(field);
  return out;
}

std::vector<Row> read_table(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  std::vector<Row> rows;
  // A file that is missing or empty gives no rows, not an error.
  if (!std::getline(file, line)) return rows;
  const auto columns = fields(line);
  while (std::getline(file, line)) {
    const auto values = fields(line);
    Row row;
    // A line shorter than the header leaves its last columns out of the row, so columns must be
    // looked up with find; values beyond the header are dropped.
    for (std::size_t i = 0; i < columns.size() && i < values.size(); ++i) row[columns[i]] = values[i];
    rows.push_back(row);
  }
  return rows;
}

// Each table is read once per test process.
const std::vector<Row>& table(const std::string& path) {
  // A std::map does not move its elements, so references handed out earlier stay valid when
  // another table is added. An empty result is kept too.
  static std::map<std::string, std::vector<Row>> tables;
  auto found = tables.find(path);
  if (found == tables.end()) found = tables.emplace(path, read_table(path)).first;
  return found->second;
}

}  // namespace

const std::vector<ProgramFacts>& suite_programs() {
  static const std::vector<ProgramFacts> programs = [] {
    std::vector<ProgramFacts> out;
    for (const auto& row : table(target_table("programs.tsv", SUITE_MANIFEST))) {
      auto column = [&](const char* name) {
        const auto found = row.find(name);
        return found == row.end() ? std::string() : found->second;
      };
      out.push_back({column("name"), column("path"), column("checked") == "1", column("bulk")});
    }
    return out;
  }();
  return programs;
}

std::string built_path(const std::string& path, std::string_view name) {
  for (const auto& row : table(path)) {
    const auto found = row.find("name");
    // The first line with the name wins.
    if (found == row.end() || found->second != name) continue;
    const auto built = row.find("path");
    return built == row.end() ? "" : built->second;
  }
  return "";
}

}  // namespace harness
