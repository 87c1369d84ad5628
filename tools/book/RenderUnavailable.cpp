// The render command in a build without Qt (the sanitizer build of the core).
#include <ostream>

#include "tools/book/Render.h"

namespace orvanel {

int RenderCommand(const std::vector<std::string>&, std::ostream&, std::ostream& err) {
    err << "orvanel-book: this build has no Qt, so it cannot render pages\n";
    return 2;
}

}  // namespace orvanel
