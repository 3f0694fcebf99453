// RFC 4180 text, as the manifest, the summary and --describe write it and as a resumed set
// reads a manifest back: fields quoted where they hold a comma, a quote or a line break, rows
// ending in CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veskgen::batch {

// One record: its fields, and its text as it stands in the file.
struct CsvRecord {
  std::vector<std::string> fields;
  std::string text;  // with its CR LF
};

// One field as RFC 4180 writes it.
std::string CsvField(std::string_view text);
// One row: the fields as CsvField writes them, separated by commas, ending in CR LF.
std::string CsvRow(const std::vector<std::string>& fields);
// The records of RFC 4180 text; a last record without its line end is left out. Read as common
// tools may save it: a leading byte order mark, LF line ends and empty lines are no records,
// and each record's text ends in CR LF.
std::vector<CsvRecord> ParseCsvRecords(std::string_view text);

}  // namespace veskgen::batch
