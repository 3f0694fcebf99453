// Networks read back from the files that hold them, for measuring a network that is not in
// the store: this tool's ".Vesk", ".VeskX" and ".VeskTXT" files, and ".sch" files of the
// RCPSP/max layout, this tool's and those of other generators (single mode).
//
// Node ids are the file's own: the activity lines of ".Vesk", ".VeskX" and ".VeskTXT" in
// their order (1..N), the activities 1..N of a ".sch" (its dummies 0 and N+1 and all their
// arcs are dropped). No file marks the kind of a relation, so it comes from the weight: a
// negative weight (a negative lag of a ".sch") is maximum-type, any other ordinary. A
// maximum-type relation of weight 0 therefore reads back as ordinary from every one of them,
// which is what it asks: a minimum time lag of 0.
//
// A file that departs from its layout raises NetworkFileError with the 1-based line; one
// that cannot be read raises FileError. Nothing is allocated ahead of what the file holds,
// whatever its header claims. Blanks around fields, blank lines, CR LF, LF or CR line ends and
// a byte order mark are accepted, as other generators and editors vary in them; a ".Vesk" or
// ".VeskX" must hold the relations its header counts, the last of them with its line end (its
// writer ends every line, so one without is a file cut short). No file may give a negative
// duration; a ".sch" may not give successors of its end dummy, relations into its start dummy
// or a positive lag out of it (the network has no node for the dummies).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/RelationGraph.h"
#include "files/FileError.h"
#include "files/LineReader.h"

namespace veskgen {

class NetworkFileError : public FileError {
 public:
  NetworkFileError(std::string fileName, int64_t line, std::string detail);
  int64_t line() const { return line_; }
  const std::string& detail() const { return detail_; }  // the reason without the line

 private:
  int64_t line_;
  std::string detail_;
};

enum class NetworkFormat {
  Plain,     // ".Vesk"
  Extended,  // ".VeskX": relations as links between start and finish points
  Report,    // ".VeskTXT": the report frame with its settings block and the Vesk data
  Schedule   // ".sch"
};

// The format of a path's extension, compared without regard to case; none for others.
std::optional<NetworkFormat> NetworkFormatOf(std::string_view path);

// The resources of a ".sch": K, the capacities and every demand other than 0.
struct ResourceSection {
  struct Use {
    int32_t node;      // 1..N
    int32_t resource;  // 0..K-1
    int32_t demand;
    bool operator==(const Use&) const = default;
  };
  int32_t resources = 0;  // K
  std::vector<int64_t> capacity;
  std::vector<Use> uses;  // by node, then resource
};

struct NetworkFile {
  NetworkFormat format = NetworkFormat::Plain;
  RelationGraph graph;  // with durations
  // The RandomSeed of the settings block; only a ".VeskTXT" has one.
  std::optional<uint32_t> seed;
  ResourceSection resources;  // only a ".sch" has any
};

// By the path's extension; a path of another extension raises NetworkFileError without a
// line (line() 0).
NetworkFile ReadNetwork(const std::string& path);
NetworkFile ReadNetwork(const std::string& path, NetworkFormat format);
// The bytes that source gives, read as a file of that format; name is for messages.
NetworkFile ReadNetwork(const std::string& name, NetworkFormat format, LineReader::Source source);
// The graph alone.
RelationGraph ReadNetworkFile(const std::string& path);

}  // namespace veskgen
