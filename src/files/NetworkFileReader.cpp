/*
 * Reads a project network from one of four text formats into a RelationGraph, and for ".sch" also
 * its resources. Lines wraps a LineReader, numbers the lines and turns every failure into a
 * NetworkFileError that names the file and the line. Each format reader pulls lines through Lines,
 * cuts them into fields with Split or Fields, checks numbers with Lines::Int, and maps activity
 * names to node numbers in line order through NameTable. Relations go into a GraphBuilder, whose
 * Build lays them out in compressed rows by source node. ReadNetwork takes a format or derives it
 * from the extension, and ReadFrom dispatches.
 */
#include "files/NetworkFileReader.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <unordered_map>
#include <utility>

#include "base/AsciiText.h"
#include "files/LineReader.h"
#include "files/SettingsFile.h"

namespace veskgen {

NetworkFileError::NetworkFileError(std::string fileName, int64_t line, std::string detail)
    : FileError(std::move(fileName),
                line > 0 ? "line " + std::to_string(line) + ": " + detail : detail),
      line_(line),
      detail_(std::move(detail)) {}

namespace {

// The start line of a ".sch" names every activity: 24 MB at 2,000,000 of them.
constexpr size_t kLineLimit = size_t{256} << 20;

// Only space and tab count as blank; any other byte is content.
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The whole text must be consumed, so "12x" and " 12" fail. from_chars accepts a leading '-' but
// no '+'.
bool ParseInt(std::string_view text, int64_t& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// An integer's digits, with an optional sign, that no 64 bits hold.
bool TooLarge(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc::result_out_of_range && end == text.data() + text.size();
}

// Up to 40 bytes of a file's text for a message, with bytes that are no printable ASCII as
// \xNN, so that a message never carries control characters or broken UTF-8 of the file.
std::string Shown(std::string_view text) {
  // The cut to 40 bytes comes before escaping, so one escaped byte grows to four characters, and
  // the result can reach 160.
  std::string shown;
  for (const char c : text.substr(0, 40)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      shown += c;
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    }
  }
  return shown;
}

// Every separator yields a field, each trimmed: "a,,b" gives "a", "" and "b", and an empty line
// gives one empty field. So front() is always there.
std::vector<std::string_view> Split(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t at = line.find(separator);
    fields.push_back(Trim(line.substr(0, at)));
    if (at == std::string_view::npos) return fields;
    line.remove_prefix(at + 1);
  }
}

// The lines of a file with their numbers; every failure names the file and the line.
class Lines {
 public:
  explicit Lines(const std::string& path) : path_(path), reader_(path, kLineLimit) {}
  Lines(const std::string& name, LineReader::Source source)
      : path_(name), reader_(name, std::move(source), kLineLimit) {}

  // The next line, blank or not; false at the end.
  bool Next() {
    // At the end, atEnd_ makes Fail name the line after the last one.
    if (!reader_.Next(text_)) {
      atEnd_ = true;
      return false;
    }
    ++number_;
    // A cut line fails at once, so no truncated text is ever parsed.
    if (reader_.cut()) Fail("a line longer than " + std::to_string(kLineLimit >> 20) + " MB");
    // A byte order mark, as some editors save, is no part of the text.
    if (number_ == 1 && text_.starts_with("\xEF\xBB\xBF")) text_.erase(0, 3);
    return true;
  }
  // The next line that holds more than blanks; false at the end.
  bool NextContent() {
    // Remembers the last content line and whether it lacked a line end, for RequireLastLineEnded.
    while (Next()) {
      if (Trim(text_).empty()) continue;
      lastContent_ = number_;
      lastContentUnended_ = reader_.unended();
      return true;
    }
    return false;
  }
  // Fails at the last line with content when the file ended inside it (no line end after it):
  // for files whose writer ends every line, that is a file cut short.
  void RequireLastLineEnded() {
    if (!lastContentUnended_) return;
    // Steps back so that the failure names that line, not the end of the file.
    Seek(lastContent_);
    Fail("the file ends in the middle of this line (no line end after it): cut short?");
  }
  // The next line with content, which must be there.
  std::string_view Expect(const char* what) {
    if (!NextContent()) Fail(std::string("the file ends before ") + what);
    return Trim(text_);
  }
  std::string_view text() const { return Trim(text_); }
  int64_t number() const { return number_; }
  // Failures from here on name this line (for content checked after it was read).
  void Seek(int64_t number) {
    // Clearing atEnd_ makes Fail name exactly this number.
    number_ = number;
    atEnd_ = false;
  }

  [[noreturn]] void Fail(const std::string& detail) const {
    throw NetworkFileError(path_, atEnd_ ? number_ + 1 : number_, detail);
  }
  // Low and high are inclusive. For "abc" read as "the duration", the message is: the duration is
  // not an integer: "abc".
  int64_t Int(std::string_view field, const char* what, int64_t low, int64_t high) const {
    int64_t value = 0;
    if (!ParseInt(field, value)) {
      if (TooLarge(field))
        Fail(std::string(what) + " " + Shown(field) + " is too large (beyond 64 bits)");
      Fail(std::string(what) + " is not an integer: \"" + Shown(field) + "\"");
    }
    if (value < low || value > high)
      Fail(std::string(what) + " " + std::to_string(value) + " outside " + std::to_string(low) +
           ".." + std::to_string(high));
    return value;
  }
  // The range check in Int makes the narrowing cast lossless.
  int32_t Int32(std::string_view field, const char* what) const {
    return static_cast<int32_t>(
        Int(field, what, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  }

 private:
  std::string path_;
  LineReader reader_;
  // The current line, overwritten by every Next. Views taken from text() last only until the next
  // read.
  std::string text_;
  int64_t number_ = 0;
  bool atEnd_ = false;
  int64_t lastContent_ = 0;
  bool lastContentUnended_ = false;
};

// Keeps n + 2 within 32 bits; the ".sch" reader checks against the end dummy n + 1 and against
// successor counts up to n + 2.
constexpr int64_t kMostNodes = std::numeric_limits<int32_t>::max() - 2;

// Relations gathered in file order, then laid out in compressed rows.
class GraphBuilder {
 public:
  // inOrder_ stays true while sources never decrease. A negative weight also negates the stored
  // target, so Add(3, 5, -2) stores head -5.
  void Add(int32_t from, int32_t to, int32_t weight) {
    inOrder_ = inOrder_ && (from_.empty() || from_.back() <= from);
    from_.push_back(from);
    head_.push_back(weight < 0 ? -to : to);
    weight_.push_back(weight);
  }

  // A counting sort by source. Nodes are numbered from 1, so node u's relations end up at
  // [first[u], first[u+1]). Example: 3 nodes and sources 2, 1, 2 give first = 0, 0, 1, 3, 3.
  RelationGraph Build(int32_t nodes, std::vector<int32_t> duration) {
    RelationGraph g;
    g.nodes = nodes;
    g.duration = std::move(duration);
    g.first.assign(static_cast<size_t>(nodes) + 2, 0);
    for (const int32_t u : from_) ++g.first[static_cast<size_t>(u) + 1];
    g.first[0] = 0;
    for (size_t u = 1; u < g.first.size(); ++u) g.first[u] += g.first[u - 1];
    // first[u] now counts the relations of nodes below u; entry 0 equals entry 1 (0).
    if (inOrder_) {
      // File order is already grouped by source, so the arrays are taken over as they are.
      g.head = std::move(head_);
      g.weight = std::move(weight_);
    } else {
      g.head.resize(head_.size());
      g.weight.resize(weight_.size());
      // next[u] is the next free place of node u, and each relation takes it in file order, which
      // keeps file order within a node. Sources 2, 1, 2 place the relations at 1, 0 and 2.
      std::vector<int64_t> next(g.first.begin(), g.first.end());
      for (size_t i = 0; i < from_.size(); ++i) {
        const int64_t at = next[static_cast<size_t>(from_[i])]++;
        g.head[static_cast<size_t>(at)] = head_[i];
        g.weight[static_cast<size_t>(at)] = weight_[i];
      }
    }
    return g;
  }

 private:
  bool inOrder_ = true;
  std::vector<int32_t> from_, head_, weight_;
};

// Node names of the activity table, to their line order.
class NameTable {
 public:
  // The id is the count of names so far plus one, so ids follow line order from 1. emplace refuses
  // a duplicate and keeps the first id.
  void Add(const Lines& lines, std::string_view name) {
    if (name.empty()) lines.Fail("an activity without a name");
    const int32_t id = static_cast<int32_t>(ids_.size()) + 1;
    if (!ids_.emplace(std::string(name), id).second)
      lines.Fail("the name " + Shown(name) + " appears twice");
  }
  int32_t Find(const Lines& lines, std::string_view name) const {
    // Fail never returns, so it->second is reached only for a name that was found.
    const auto it = ids_.find(std::string(name));
    if (it == ids_.end()) lines.Fail("no activity named \"" + Shown(name) + "\"");
    return it->second;
  }
  int32_t size() const { return static_cast<int32_t>(ids_.size()); }

 private:
  std::unordered_map<std::string, int32_t> ids_;
};

// No activity takes less than no time, in any of the files.
int32_t Duration(const Lines& lines, std::string_view field) {
  // Read as an int32, then required to be 0 or more.
  const int32_t d = lines.Int32(field, "the duration");
  if (d < 0) lines.Fail("a negative duration");
  return d;
}

void ExpectText(Lines& lines, std::string_view text, const char* what) {
  // Compared after trimming, byte for byte, with case mattering.
  if (lines.Expect(what) != text) lines.Fail("expected \"" + std::string(text) + "\"");
}

// The two comma-separated files: four header lines, the activity table, the relation table.
RelationGraph ReadCommaSeparated(Lines& lines, bool extended) {
  // The header is four lines: a label, the activity count, a label, the relation count.
  ExpectText(lines, "Number of activities", "the header");
  const int64_t n =
      lines.Int(lines.Expect("the header"), "the number of activities", 0, kMostNodes);
  ExpectText(lines, "Number of relationships", "the header");
  const int64_t relations = lines.Int(lines.Expect("the header"), "the number of relationships", 0,
                                      std::numeric_limits<int64_t>::max());
  // Kept so that a count mismatch found later can point back to the line that stated the count.
  const int64_t relationsLine = lines.number();
  const std::string_view heading = lines.Expect("the activity heading");
  // Only the first field of the heading is checked: "ID" in the extended kind, "Name" in the plain
  // one.
  if (Split(heading, ',').front() != (extended ? "ID" : "Name"))
    lines.Fail("not the activity heading of this file kind");

  NameTable names;
  // Index 0 is a placeholder, so activity i sits at index i.
  std::vector<int32_t> duration(1, 0);
  for (int64_t i = 1; i <= n; ++i) {
    const std::vector<std::string_view> f = Split(lines.Expect("every activity is listed"), ',');
    // Extended activity lines hold 13 fields with ID, name and duration first; plain ones hold
    // just name and duration.
    if (f.size() != (extended ? 13u : 2u))
      lines.Fail(std::to_string(f.size()) + " fields in an activity line");
    // Extended IDs must equal their line order, since ids are assigned by order.
    if (extended && lines.Int(f[0], "the ID", 1, kMostNodes) != i)
      lines.Fail("the activity of line order " + std::to_string(i) + " has another ID");
    names.Add(lines, f[extended ? 1 : 0]);
    duration.push_back(Duration(lines, f[extended ? 2 : 1]));
  }
  if (Split(lines.Expect("the relation heading"), ',').front() != "From")
    lines.Fail("not the relation heading");

  GraphBuilder graph;
  int64_t read = 0;
  // Relations run to the end of the file. One more than the stated count fails at once, and too
  // few fail after the loop.
  while (lines.NextContent()) {
    if (++read > relations)
      lines.Fail("more relations than the " + std::to_string(relations) + " of line " +
                 std::to_string(relationsLine));
    const std::vector<std::string_view> f = Split(lines.text(), ',');
    // Extended relation lines hold 14 fields: from, FromPoint, to and ToPoint first, and the lag
    // in field 9.
    if (f.size() != (extended ? 14u : 3u))
      lines.Fail(std::to_string(f.size()) + " fields in a relation line");
    const int32_t from = names.Find(lines, f[0]);
    const int32_t to = names.Find(lines, f[extended ? 2 : 1]);
    if (from == to) lines.Fail("a relation from an activity to itself");
    int64_t weight = 0;
    if (extended) {
      // Back from the link type and lag that the writer made of the start-to-start weight:
      // FS (100, 0) lag = w - dFrom; FF (100, 100) lag = w + dTo - dFrom; SF (0, 100)
      // lag = w + dFrom; SS (0, 0) lag = w.
      const int64_t fromPoint = lines.Int(f[1], "FromPoint", 0, 100);
      const int64_t toPoint = lines.Int(f[3], "ToPoint", 0, 100);
      if ((fromPoint != 0 && fromPoint != 100) || (toPoint != 0 && toPoint != 100))
        lines.Fail("a point other than 0 or 100");
      const int64_t dFrom = duration[static_cast<size_t>(from)];
      const int64_t dTo = duration[static_cast<size_t>(to)];
      weight = lines.Int32(f[9], "the lag");
      // FS example: FromPoint 100, ToPoint 0, dFrom 4 and lag 2 give weight 6. FF adds dFrom -
      // dTo; SF subtracts dFrom.
      if (fromPoint == 100)
        weight += dFrom - (toPoint == 100 ? dTo : 0);
      else if (toPoint == 100)
        weight -= dFrom;
    } else {
      weight = lines.Int32(f[2], "the weight");
    }
    // The weight is held in 64 bits because a 32-bit lag plus durations can leave the 32-bit
    // range.
    if (weight < std::numeric_limits<int32_t>::min() ||
        weight > std::numeric_limits<int32_t>::max())
      lines.Fail("the weight of the relation is beyond 32 bits");
    graph.Add(from, to, static_cast<int32_t>(weight));
  }
  // Only after the last relation: a file whose final line lacks its end was cut short.
  lines.RequireLastLineEnded();
  if (read < relations)
    lines.Fail("the file ends after " + std::to_string(read) + " of the " +
               std::to_string(relations) + " relations of line " + std::to_string(relationsLine));
  // n is at most kMostNodes, so the cast keeps its value.
  return graph.Build(static_cast<int32_t>(n), std::move(duration));
}

// The report frame: the seed from its settings block, the network from its Vesk data.
RelationGraph ReadReport(Lines& lines, std::optional<uint32_t>& seed) {
  // Next rather than NextContent, because blank lines may appear before the data marker.
  bool inSettings = false;
  for (;;) {
    if (!lines.Next()) lines.Fail("the file ends before \"{ Vesk data }\"");
    const std::string_view line = lines.text();
    if (line == "{ Vesk data }") break;
    // Items count only between the settings marker and the report marker.
    if (line == kSettingsMarker) inSettings = true;
    if (line == kReportMarker) inSettings = false;
    if (!inSettings) continue;
    ForEachSettingsItem(line, [&](std::string_view, std::string_view key, std::string_view value) {
      int32_t parsed = 0;
      // A later RandomSeed item overrides an earlier one. The int32 becomes a uint32 modulo 2^32,
      // so -1 becomes 4294967295.
      if (key == "RandomSeed" && ParseSettingsInteger(value, parsed))
        seed = static_cast<uint32_t>(parsed);
    });
  }
  // The data heading is tab-separated, and only its first field must be "Name".
  if (Split(lines.Expect("the data heading"), '\t').front() != "Name")
    lines.Fail("not the heading of the Vesk data");

  // Names first: a relation may name a later node. The successor fields wait with their
  // line numbers.
  NameTable names;
  std::vector<int32_t> duration(1, 0);
  std::vector<std::pair<int64_t, std::string>> rows;
  // Activity lines run until the end of the file or a line starting with '{'. NextContent
  // guarantees a non-empty trimmed line, so front() is valid.
  while (lines.NextContent() && lines.text().front() != '{') {
    const std::string_view line = lines.text();
    const size_t nameEnd = line.find('\t');
    // The name ends at the first tab, so every activity line needs at least one tab.
    if (nameEnd == std::string_view::npos) lines.Fail("an activity line without its duration");
    const size_t durationEnd = line.find('\t', nameEnd + 1);
    // Checked before Add, so ids never pass kMostNodes.
    if (names.size() >= kMostNodes) lines.Fail("too many activities");
    names.Add(lines, Trim(line.substr(0, nameEnd)));
    // Without a second tab, durationEnd is npos and substr takes the rest of the line: "A\t5"
    // gives duration 5 and no successors.
    duration.push_back(Duration(lines, Trim(line.substr(nameEnd + 1, durationEnd - nameEnd - 1))));
    // A copy of the successor text, since the next read overwrites the line it points into.
    rows.emplace_back(lines.number(), durationEnd == std::string_view::npos
                                          ? std::string()
                                          : std::string(line.substr(durationEnd + 1)));
  }
  const int32_t n = names.size();
  GraphBuilder graph;
  for (int32_t u = 1; u <= n; ++u) {
    const auto& [number, text] = rows[static_cast<size_t>(u) - 1];
    // Seek makes any failure name the activity's own line, even though the whole file has been
    // read.
    lines.Seek(number);
    if (Trim(text).empty()) continue;
    for (const std::string_view field : Split(text, '\t')) {
      // The first '+' or '-' splits the name from the weight: "B+3" gives B with 3, "C-2" gives C
      // with -2, and "D" gives D with 0. A name therefore cannot hold either sign.
      const size_t sign = field.find_first_of("+-");
      const std::string_view name = field.substr(0, sign);
      int64_t weight = 0;
      if (sign != std::string_view::npos) {
        std::string_view number = field.substr(sign);
        // from_chars rejects a '+', so it is dropped here; "B+" leaves nothing to parse and fails.
        if (number.front() == '+') number.remove_prefix(1);
        if (!ParseInt(number, weight) || weight < std::numeric_limits<int32_t>::min() ||
            weight > std::numeric_limits<int32_t>::max())
          lines.Fail("a bad weight in \"" + Shown(field) + "\"");
      }
      const int32_t to = names.Find(lines, name);
      if (to == u) lines.Fail("a relation from an activity to itself");
      graph.Add(u, to, static_cast<int32_t>(weight));
    }
  }
  return graph.Build(n, std::move(duration));
}

// The fields of a ".sch" line: integers, and bracketed lags that must hold exactly one.
class Fields {
 public:
  // Blank-separated tokens, with a bracket as a token of its own: "3 1 2 4 5 [0] [-2]" gives 3, 1,
  // 2, 4, 5, 0 and -2, and "3[5]" gives 3 and 5. The fields view text, so they last only until the
  // next line is read.
  Fields(const Lines& lines, std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
      if (IsBlank(text[i])) {
        ++i;
        continue;
      }
      if (text[i] == '[') {
        const size_t close = text.find(']', i);
        if (close == std::string_view::npos) lines.Fail("a \"[\" without \"]\"");
        const std::string_view inner = Trim(text.substr(i + 1, close - i - 1));
        // A '[' inside a bracket means an earlier bracket never closed.
        if (inner.find('[') != std::string_view::npos) lines.Fail("a \"[\" without \"]\"");
        if (inner.find_first_of(" \t") != std::string_view::npos)
          lines.Fail("several lags in one bracket (multi-mode) are not supported");
        fields_.push_back(inner);
        i = close + 1;
      } else {
        size_t end = i;
        while (end < text.size() && !IsBlank(text[end]) && text[end] != '[') ++end;
        fields_.push_back(text.substr(i, end - i));
        i = end;
      }
    }
  }
  size_t size() const { return fields_.size(); }
  std::string_view operator[](size_t i) const { return fields_[i]; }

 private:
  std::vector<std::string_view> fields_;
};

RelationGraph ReadSchedule(Lines& lines, ResourceSection& resources) {
  // The header needs at least the activity and renewable resource counts; up to two further counts
  // are read as well.
  const Fields header(lines, lines.Expect("the header"));
  if (header.size() < 2) lines.Fail("the header needs the number of activities and resources");
  const int64_t n = lines.Int(header[0], "the number of activities", 0, kMostNodes);
  const int64_t k = lines.Int(header[1], "the number of renewable resources", 0, 1'000'000);
  // Non-renewable and doubly constrained resources, where the header counts them: their
  // columns follow the renewable ones and are skipped.
  int64_t others = 0;
  // Header fields 2 and 3 only; any beyond them are ignored.
  for (size_t i = 2; i < std::min<size_t>(header.size(), 4); ++i)
    others += lines.Int(header[i], "the number of other resources", 0, 1'000'000);
  const size_t columns = static_cast<size_t>(k + others);
  // Activities 0 and n + 1 are dummies, and only 1..n become nodes.
  const int64_t end = n + 1;

  GraphBuilder graph;
  // First section: one successor line for each activity from 0 to n + 1, in order.
  for (int64_t j = 0; j <= end; ++j) {
    const Fields f(lines, lines.Expect("every activity's successors are listed"));
    if (f.size() < 3) lines.Fail("an activity line needs its number, modes and successor count");
    if (lines.Int(f[0], "the activity", 0, end) != j)
      lines.Fail("expected the successors of activity " + std::to_string(j));
    if (lines.Int(f[1], "the number of modes", 1, 1) != 1) lines.Fail("not single mode");
    // A count of n + 2 covers every activity including both dummies.
    const int64_t count = lines.Int(f[2], "the number of successors", 0, end + 1);
    if (j == end && count > 0)
      lines.Fail("the end dummy (activity " + std::to_string(end) + ") has successors");
    // The count is followed by the successors, then by one lag per successor: 3 + 2 × count fields
    // in all.
    if (f.size() != 3 + 2 * static_cast<size_t>(count))
      lines.Fail(std::to_string(count) + " successors need " + std::to_string(2 * count) +
                 " fields after the count, found " + std::to_string(f.size() - 3));
    for (size_t s = 0; s < static_cast<size_t>(count); ++s) {
      const int64_t to = lines.Int(f[3 + s], "the successor", 0, end);
      const int32_t lag = lines.Int32(f[3 + static_cast<size_t>(count) + s], "the lag");
      // The dummy start is no node of the network: a relation into it (a deadline, or with a
      // positive lag no schedule at all), or one out of it with a positive lag (a release
      // date), would be lost on the way, and with it what the file asks.
      if (to == 0) lines.Fail("a relation into the dummy start (activity 0) is not supported");
      if (j == 0 && lag > 0)
        lines.Fail("a positive lag from the dummy start (a release date) is not supported");
      // What remains of the dummies' arcs carries no constraint on the nodes: a start arc with lag
      // 0 or less, or an arc into the end.
      if (j == 0 || j == end || to == end) continue;  // the dummies' arcs
      if (to == j) lines.Fail("a relation from an activity to itself");
      graph.Add(static_cast<int32_t>(j), static_cast<int32_t>(to), lag);
    }
  }

  // Second section: one line per activity holding its duration and one demand per column. Only the
  // first k columns are read.
  resources.resources = static_cast<int32_t>(k);
  std::vector<int32_t> duration(static_cast<size_t>(1), 0);
  for (int64_t j = 0; j <= end; ++j) {
    const Fields f(lines, lines.Expect("every activity's duration is listed"));
    // Expect returns a line with content, so f[0] exists even before the size check below.
    if (lines.Int(f[0], "the activity", 0, end) != j)
      lines.Fail("expected the duration of activity " + std::to_string(j));
    if (f.size() != 3 + columns)
      lines.Fail("a duration line needs number, mode, duration and " + std::to_string(columns) +
                 " demands");
    if (lines.Int(f[1], "the mode", 1, 1) != 1) lines.Fail("not mode 1");
    const int32_t d = Duration(lines, f[2]);
    // Dummy durations are checked but not kept, so index j matches node j.
    if (j >= 1 && j <= n) duration.push_back(d);
    for (size_t r = 0; r < static_cast<size_t>(k); ++r) {
      const int32_t demand = lines.Int32(f[3 + r], "the demand");
      if (demand < 0) lines.Fail("a negative demand");
      // Zero demands and the dummies' demands are not stored.
      if (demand != 0 && j >= 1 && j <= n)
        resources.uses.push_back({static_cast<int32_t>(j), static_cast<int32_t>(r), demand});
    }
  }
  // The capacity line follows only when the header counts any resource. It has one field per
  // column, and the first k are kept.
  if (columns > 0) {
    const Fields f(lines, lines.Expect("the resource capacities"));
    if (f.size() != columns)
      lines.Fail(std::to_string(columns) + " capacities expected, found " +
                 std::to_string(f.size()));
    for (size_t r = 0; r < static_cast<size_t>(k); ++r)
      resources.capacity.push_back(
          lines.Int(f[r], "the capacity", 0, std::numeric_limits<int64_t>::max()));
  }
  // Anything with content after the capacities fails, so a file holding more than its header
  // states is refused.
  if (lines.NextContent()) lines.Fail("more lines than the layout holds");
  return graph.Build(static_cast<int32_t>(n), std::move(duration));
}

}  // namespace

// The extension is taken after the last '/' and the last '.', and compared whole, ignoring case:
// "net.vesk" is Plain, while "net.VeskS" and "dir.v/net" have no format.
std::optional<NetworkFormat> NetworkFormatOf(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view extension = name.substr(dot);
  constexpr std::pair<const char*, NetworkFormat> kFormats[] = {{".Vesk", NetworkFormat::Plain},
                                                                {".VeskX", NetworkFormat::Extended},
                                                                {".VeskTXT", NetworkFormat::Report},
                                                                {".sch", NetworkFormat::Schedule}};
  for (const auto& [text, format] : kFormats)
    if (EqualsIgnoringCase(extension, text)) return format;
  return std::nullopt;
}

namespace {

// Every reader fills the graph, and only the report and schedule readers add the seed or the
// resources.
NetworkFile ReadFrom(Lines& lines, NetworkFormat format) {
  NetworkFile file;
  file.format = format;
  switch (format) {
    case NetworkFormat::Plain:
    case NetworkFormat::Extended:
      file.graph = ReadCommaSeparated(lines, format == NetworkFormat::Extended);
      break;
    case NetworkFormat::Report:
      file.graph = ReadReport(lines, file.seed);
      break;
    case NetworkFormat::Schedule:
      file.graph = ReadSchedule(lines, file.resources);
      break;
  }
  return file;
}

}  // namespace

NetworkFile ReadNetwork(const std::string& path, NetworkFormat format) {
  Lines lines(path);
  return ReadFrom(lines, format);
}

NetworkFile ReadNetwork(const std::string& name, NetworkFormat format, LineReader::Source source) {
  Lines lines(name, std::move(source));
  return ReadFrom(lines, format);
}

NetworkFile ReadNetwork(const std::string& path) {
  const std::optional<NetworkFormat> format = NetworkFormatOf(path);
  if (!format) {
    const size_t dot = path.rfind('.');
    // The dot must come after the last '/', so a dot in a folder name is not taken for an
    // extension.
    const bool settings = dot != std::string::npos && path.find('/', dot) == std::string::npos &&
                          EqualsIgnoringCase(std::string_view(path).substr(dot), ".VeskS");
    throw NetworkFileError(path, 0,
                           settings ? "a settings file, not a network file (.Vesk, .VeskX, "
                                      ".VeskTXT or .sch): describe the files made from it"
                                    : "not a network file (.Vesk, .VeskX, .VeskTXT or .sch)");
  }
  return ReadNetwork(path, *format);
}

RelationGraph ReadNetworkFile(const std::string& path) {
  // The graph is moved out of the temporary NetworkFile, and the rest of it is dropped.
  return std::move(ReadNetwork(path).graph);
}

}  // namespace veskgen
