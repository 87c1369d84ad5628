// The interface resources of a volume, gathered from a folder of source files for the build.
//
// Owns: the file names (KIND-ID.EXT) and their mapping to resource types. The contents are
// checked with the reader's own parsers (content/InterfaceResources.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/ResourceContainer.h"

namespace orvanel {

// Every file of the folder as a resource of its type and identifier, its bytes as they are:
//   menu-ID.txt  string-ID.txt  accelerators-ID.txt  bitmap-ID.pbm  icon-ID.pbm  dialog-ID.txt
// with ID from 1 to 65535. Anything else in the folder, a file the parser refuses, two files
// for one resource, or a dialog showing a bitmap the folder lacks fails the whole collection:
// returns nothing and sets *error to "DIR/FILE:LINE: what" (or "DIR/FILE: what" when no line
// is to blame).
std::optional<std::vector<ResourceData>> CollectInterface(const std::string& dir,
                                                          std::string* error);

}  // namespace orvanel
