#pragma once
// The files a command line names, checked before the run starts, so that a
// run of minutes does not end in a file that could never be written, and one
// option never destroys what another named (--prefs X --report X).
#include <string>

#include "app/Options.h"

namespace app {

// The line that refuses the command line's files, or "" when they are fine:
//   option --report: 'out/r.json' is the same file as --prefs 'out/r.json'
//   option --report: 'notes/r.json' cannot be written: its folder 'notes' is not a folder
// Two options may not name one file (the same device and inode when it
// exists, else the same absolute path once '.', '..' and links in its folders
// are resolved). A file the run writes must be absent or a regular file in a
// folder that exists; it is checked again when it is written.
std::string CheckNamedFiles(const Options& options);

}  // namespace app
