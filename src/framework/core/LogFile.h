// The log writer behind Debug: time-stamped lines and framed error lines.
#ifndef FRAMEWORK_CORE_LOGFILE_H
#define FRAMEWORK_CORE_LOGFILE_H

#include "framework/core/Debug.h"
#include "framework/core/OutputFile.h"

// A plain ANSI OutputFile that starts empty at construction (opened with
// "w", closed, opened with "a"). Every line begins with the tick count as
// "%10d: " and ends with CR LF. Callers serialise access (Debug's log lock).
class LogFile : public OutputFile {
 public:
  explicit LogFile(const WString& fileName);

  bool OutLine(const WString& text);
  // The error frame: for LogCaught first five "***CATCH-ERROR***" lines and an
  // empty one; then "***ERROR******", "", "***ERROR***", the time-stamped
  // text, "", "***ERROR******", ""; then a flush.
  bool ErrLine(LogLevel level, const WString& text);

 private:
  bool WriteTime();
};

#endif  // FRAMEWORK_CORE_LOGFILE_H
