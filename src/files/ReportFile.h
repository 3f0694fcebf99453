// The four framed report files (.VeskTXT, .MPPTXT, .MFW, .VeskS): header, settings block,
// run report, statistics, the kind's data section and a trailer naming writer and time.
// Written or counted only for a complete network. A failed write ends the command with
// FileError and leaves the previous file as it was (LineSink).
#pragma once

#include <cstdint>
#include <string>

namespace veskgen {

struct ModelState;
struct ProjectDictionary;
class LineSink;

enum class ReportKind { VeskTXT, MPPTXT, MFW, VeskS };

// Who wrote the file and when, as the trailer shows it.
struct ReportStamp {
  std::string user;
  std::string computer;
  std::string dateTime;
};

// USERNAME / COMPUTERNAME (falling back to USER and the host name) and the local short date
// and long time (strftime %x %X under the caller's LC_TIME; the time left out at midnight).
ReportStamp CurrentReportStamp();

// More than one node, edges asked for, trials made, and a generation that finished unaborted.
bool IsCompleteNetwork(const ModelState& state);

// Writes the report of kind to SettingsFileName. An MPPTXT report uses the dictionary as it
// stands: the caller reloads it first (ReloadProjectDictionary). Returns whether a file was
// written.
bool WriteReportFile(const ModelState& state, const ProjectDictionary& dictionary, ReportKind kind);
bool WriteReportFile(const ModelState& state, const ProjectDictionary& dictionary, ReportKind kind,
                     const ReportStamp& stamp);
// Stores the byte size of the report of kind (VeskTXT, MPPTXT or MFW), without the four
// report lines, into CountTotals; 0 for a network that is not complete, and for MFW above
// 2,000 nodes. The dictionary is measured as it stands.
void CountReportFile(ModelState& state, const ProjectDictionary& dictionary, ReportKind kind);

// The same file and size with the dictionary as it stands: they only read the state, so several
// may run at once. WriteReportTo returns whether a file was written.
bool WriteReportTo(const std::string& path, const ModelState& state,
                   const ProjectDictionary& dictionary, ReportKind kind, const ReportStamp& stamp);
int64_t ReportSize(const ModelState& state, const ProjectDictionary& dictionary, ReportKind kind);

// Every line of the report into a sink (report lines only in Write mode).
void EmitReport(LineSink& sink, const ModelState& state, const ProjectDictionary& dictionary,
                ReportKind kind, const ReportStamp& stamp);

}  // namespace veskgen
