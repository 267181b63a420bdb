// The paper sizes a CUPS queue's driver offers, by the names a print job asks for them with. Qt's own list
// cannot be used to find the postcard: it takes any size named "Postcard" for its 100 x 148 mm whatever the
// driver says, so the sizes are read from the queue itself.
#pragma once

#include "print/paper_sizes.h"

#include <string>
#include <vector>

namespace varnel {

// From the queue's PPD, which is where Qt takes its size names from; a queue without one (a driverless
// printer) by what CUPS reports of its media. Empty when the queue cannot be asked.
std::vector<PaperSize> QueuePaperSizes(const std::string& queue);

// The sizes of one PPD file, in its order; empty when it cannot be read.
std::vector<PaperSize> PpdPaperSizes(const std::string& ppdPath);

} // namespace varnel
