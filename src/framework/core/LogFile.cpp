// The log writer behind Debug.
#include "framework/core/LogFile.h"

#include "framework/core/Format.h"
#include "framework/core/TickSource.h"

// Writes time-stamped log lines through OutputFile's append stream. On construction OpenW and
// Close commit an empty file and OpenA continues it; if OpenW fails, later writes return false.
// Error frames end with a flush, ordinary lines do not.
LogFile::LogFile(const WString& fileName)
    : OutputFile(fileName, kEncryptionNone, kEncodingAnsi, kModeBinary) {
  // Each log starts empty.
  if (OpenW()) {
    Close();
    OpenA();
  }
}

bool LogFile::WriteTime() {
  return WriteLine(Format(u"%10d: ", static_cast<int>(ticks::Now())), false);
}

bool LogFile::OutLine(const WString& text) {
  bool ok = WriteTime();
  // The write stands left of && so that the text is still tried after a failed time stamp.
  return WriteLine(text, true) && ok;
}

bool LogFile::ErrLine(LogLevel level, const WString& text) {
  bool ok = true;
  if (level == LogCaught) {
    for (int i = 0; i < 5; ++i) ok = WriteLine(WString(u"***CATCH-ERROR***"), true) && ok;
    ok = WriteLine(WString(), true) && ok;
  }
  ok = WriteLine(WString(u"***ERROR******"), true) && ok;
  ok = WriteLine(WString(), true) && ok;
  ok = WriteLine(WString(u"***ERROR***"), true) && ok;
  ok = WriteTime() && ok;
  ok = WriteLine(text, true) && ok;
  ok = WriteLine(WString(), true) && ok;
  ok = WriteLine(WString(u"***ERROR******"), true) && ok;
  ok = WriteLine(WString(), true) && ok;
  ok = Flush() && ok;
  return ok;
}
