#include "app/queue_papers.h"

#include <cups/cups.h>

// The PPD interface is marked deprecated since CUPS 1.6, but a PPD is still what every driver of a local
// queue installs, and its size keys are the names Qt puts into the job.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

#include <unistd.h>

namespace varnel {

namespace {

// CUPS gives media sizes in hundredths of a millimetre.
double HundredthsMmToPt(int value) {
    return value * 72.0 / 2540.0;
}

bool PrintableToEveryEdge(const ppd_size_t& size) {
    constexpr double kSlack = 0.5;
    return size.left <= kSlack && size.bottom <= kSlack && size.right >= size.width - kSlack &&
           size.top >= size.length - kSlack;
}

std::vector<PaperSize> DestMediaSizes(const std::string& queue) {
    std::vector<PaperSize> sizes;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
    if (!dest)
        return sizes;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        const int count = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, dest, info, 0);
        for (int i = 0; i < count; ++i) {
            cups_size_t media;
            if (!cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, dest, info, i, 0, &media))
                continue;
            const bool borderless = media.left == 0 && media.bottom == 0 && media.right == 0 && media.top == 0;
            sizes.push_back({media.media, HundredthsMmToPt(media.width), HundredthsMmToPt(media.length), borderless});
        }
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return sizes;
}

} // namespace

std::vector<PaperSize> PpdPaperSizes(const std::string& ppdPath) {
    std::vector<PaperSize> sizes;
    ppd_file_t* ppd = ppdOpenFile(ppdPath.c_str());
    if (!ppd)
        return sizes;
    for (int i = 0; i < ppd->num_sizes; ++i) {
        const ppd_size_t& size = ppd->sizes[i];
        if (size.width > 0 && size.length > 0)
            sizes.push_back({size.name, size.width, size.length, PrintableToEveryEdge(size)});
    }
    ppdClose(ppd);
    return sizes;
}

std::vector<PaperSize> QueuePaperSizes(const std::string& queue) {
    // A copy (or a link) of the queue's PPD in the temporary folder, ours to remove.
    if (const char* ppdPath = cupsGetPPD2(CUPS_HTTP_DEFAULT, queue.c_str())) {
        const std::string path = ppdPath;
        std::vector<PaperSize> sizes = PpdPaperSizes(path);
        ::unlink(path.c_str());
        if (!sizes.empty())
            return sizes;
    }
    return DestMediaSizes(queue);
}

} // namespace varnel

#pragma GCC diagnostic pop
