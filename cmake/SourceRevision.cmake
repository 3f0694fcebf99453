# Writes OUTPUT, the definition of SourceRevision(), from `git describe` of SOURCE_DIR, or
# "unknown" outside a checkout or without git. The file is rewritten only when its text
# changes, so a build after a new commit recompiles this one file and nothing else.
execute_process(
  COMMAND git -C "${SOURCE_DIR}" describe --always --dirty
  OUTPUT_VARIABLE revision
  OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE failed
  ERROR_QUIET)
if(failed OR revision STREQUAL "")
  set(revision "unknown")
endif()
string(REPLACE "\\" "\\\\" revision "${revision}")
string(REPLACE "\"" "\\\"" revision "${revision}")
set(text "// Generated at build time from the source checkout; do not edit.\n#include \"base/Version.h\"\n\nnamespace veskgen {\n\nconst char* SourceRevision() {\n  return \"${revision}\";\n}\n\n}  // namespace veskgen\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
endif()
if(NOT previous STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
