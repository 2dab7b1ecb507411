// Why building a category of the store failed. Whatever the fault, the store
// is left as it was.
#pragma once

#include <string>

namespace kx {

struct BuildFault {
  enum Kind {
    None,
    Write,    // the new category could not be written beside the store (errno)
    ReadOld,  // a file of the old store could not be read (errno), or is not a letter file (errno 0)
    Held,     // the old category's files are held open by another program (errno)
    Stopped,  // stopped before the new category was put in place
  };
  Kind kind = None;
  int error = 0;     // errno, 0 when there is none
  std::string path;  // the file or folder concerned (UTF-8)

  // What failed, then why, for the CLI: "cannot write PATH: REASON".
  std::string text() const;
};

}  // namespace kx
