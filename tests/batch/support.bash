# What the batch tool's shell tests share; sourced, never run as a test itself (only *.sh are).
# start_scratch TOOL NAME [CLEANUP]: BATCH is the tool, a scratch folder NAME-XXXXXX is made
# here and entered, and removed at exit (after CLEANUP). fail and expect_code count
# failures that finish reports; crlf writes settings lines; size is a file's size in bytes.

start_scratch() {  # tool, name, then an optional command run before the folder is removed
  BATCH=$(realpath "$1")
  WORK=$(mktemp -d "$PWD/$2-XXXXXX")
  # shellcheck disable=SC2064  # WORK and the cleanup are fixed now
  trap "${3:-true}; rm -rf '$WORK'" EXIT
  cd "$WORK" || exit 1
  FAILURES=0
}

fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }
expect_code() {  # expected, actual, what
  [ "$1" = "$2" ] || fail "$3: exit code $2, expected $1"
}
crlf() { printf '%s\r\n' "$@"; }
size() { stat -c %s "$1"; }

finish() {  # what passed
  if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES failure(s)"
    exit 1
  fi
  echo "all $1 passed"
}
