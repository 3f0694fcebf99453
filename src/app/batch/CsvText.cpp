#include "app/batch/CsvText.h"

#include <array>

namespace veskgen::batch {

namespace {

// A row is made for every instance: fields go straight into it, without a string of their own.
void AppendCsvField(std::string& out, std::string_view text) {
  // One pass over the field: find_first_of would search the four bytes for every character.
  static constexpr std::array<bool, 256> kQuoted = [] {
    std::array<bool, 256> quoted{};
    for (const unsigned char c : {',', '"', '\r', '\n'}) quoted[c] = true;
    return quoted;
  }();
  bool plain = true;
  for (const char c : text) plain &= !kQuoted[static_cast<unsigned char>(c)];
  if (plain) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

std::string CsvField(std::string_view text) {
  std::string field;
  AppendCsvField(field, text);
  return field;
}

std::string CsvRow(const std::vector<std::string>& fields) {
  size_t size = 2;
  for (const std::string& field : fields) size += field.size() + 1;
  std::string row;
  row.reserve(size);
  for (size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) row += ',';
    AppendCsvField(row, fields[k]);
  }
  row += "\r\n";
  return row;
}

std::vector<CsvRecord> ParseCsvRecords(std::string_view text) {
  std::vector<CsvRecord> records;
  // A byte order mark, as some editors and spreadsheets save it, is no part of the header.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  size_t start = 0;
  size_t k = 0;
  CsvRecord record;
  std::string field;
  bool quoted = false;
  while (k < text.size()) {
    const char c = text[k];
    if (quoted) {
      if (c == '"' && k + 1 < text.size() && text[k + 1] == '"') {
        field += '"';
        k += 2;
      } else if (c == '"') {
        quoted = false;
        ++k;
      } else {
        field += c;
        ++k;
      }
    } else if (c == '"') {
      quoted = true;
      ++k;
    } else if (c == ',') {
      record.fields.push_back(std::move(field));
      field.clear();
      ++k;
    } else if (c == '\n' || (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n')) {
      // An editor may have saved LF line ends; the row is carried with CR LF all the same.
      record.fields.push_back(std::move(field));
      field.clear();
      const size_t end = k;
      k += c == '\n' ? 1 : 2;
      // An empty line (one left at the end by an editor) is no row.
      if (end != start) {
        record.text = std::string(text.substr(start, end - start)) + "\r\n";
        records.push_back(std::move(record));
      }
      record = {};
      start = k;
    } else {
      field += c;
      ++k;
    }
  }
  return records;
}

}  // namespace veskgen::batch
