// Starting other programs and opening web links, without a shell.
#ifndef PLATFORM_PROCESS_H
#define PLATFORM_PROCESS_H

#include <string>
#include <vector>

namespace platform {

// The file that stands for a Windows program name: ".exe" dropped (any
// case), looked for in folder. "WebUpdater.exe" in "/g" is "/g/WebUpdater".
std::string ProgramFile(const std::string& folder, const std::string& windowsName);

// Starts program (a path) with the argument vector args (argv[1] on),
// without a shell and without waiting; the child's standard input reads
// nothing. False when the program is missing, not executable or could not be
// started. Any thread.
bool StartProgram(const std::string& program, const std::vector<std::string>& args);

// Opens an http or https link in the user's browser (xdg-open, the link as
// its one argument). False for any other scheme, a link with control
// characters, or when xdg-open could not be started.
bool OpenLink(const std::string& url);

// Splits an argument text into words the way a command line is split:
// blanks separate, double quotes group (and are dropped), a backslash before
// a quote keeps the quote. Nothing in it is interpreted otherwise.
std::vector<std::string> SplitArguments(const std::string& text);

}  // namespace platform

#endif  // PLATFORM_PROCESS_H
