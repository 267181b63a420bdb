#include "app/queue_papers.h"

#include "host/loaded_library.h"

#include <cups/cups.h>

// The PPD interface is marked deprecated since CUPS 1.6, but a PPD is still what every driver of a local
// queue installs, and its size keys are the names Qt puts into the job.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

#include <dlfcn.h>
#include <unistd.h>

namespace varnel {

namespace {

// libcups and what it brings (TLS, Kerberos, Avahi: some twenty libraries) is opened when a queue's sizes are
// first asked for, not at every start of the program. Without it a queue has no sizes of its own.
struct Cups {
    decltype(&::cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&::cupsCopyDestInfo) copyDestInfo = nullptr;
    decltype(&::cupsGetDestMediaCount) getDestMediaCount = nullptr;
    decltype(&::cupsGetDestMediaByIndex) getDestMediaByIndex = nullptr;
    decltype(&::cupsFreeDestInfo) freeDestInfo = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsGetPPD2) getPPD2 = nullptr;
    decltype(&::ppdOpenFile) ppdOpenFile = nullptr;
    decltype(&::ppdClose) ppdClose = nullptr;
    bool ok = false;
};

const Cups& CupsLibrary() {
    static const Cups cups = [] {
        Cups c;
        void* lib = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            return c;
        c.ok = BindSymbol(lib, c.getNamedDest, "cupsGetNamedDest") &&
               BindSymbol(lib, c.copyDestInfo, "cupsCopyDestInfo") &&
               BindSymbol(lib, c.getDestMediaCount, "cupsGetDestMediaCount") &&
               BindSymbol(lib, c.getDestMediaByIndex, "cupsGetDestMediaByIndex") &&
               BindSymbol(lib, c.freeDestInfo, "cupsFreeDestInfo") && BindSymbol(lib, c.freeDests, "cupsFreeDests") &&
               BindSymbol(lib, c.getPPD2, "cupsGetPPD2") && BindSymbol(lib, c.ppdOpenFile, "ppdOpenFile") &&
               BindSymbol(lib, c.ppdClose, "ppdClose");
        return c; // the library stays open for the rest of the run
    }();
    return cups;
}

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
    const Cups& cups = CupsLibrary();
    cups_dest_t* dest = cups.getNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
    if (!dest)
        return sizes;
    if (cups_dinfo_t* info = cups.copyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        const int count = cups.getDestMediaCount(CUPS_HTTP_DEFAULT, dest, info, 0);
        for (int i = 0; i < count; ++i) {
            cups_size_t media;
            if (!cups.getDestMediaByIndex(CUPS_HTTP_DEFAULT, dest, info, i, 0, &media))
                continue;
            const bool borderless = media.left == 0 && media.bottom == 0 && media.right == 0 && media.top == 0;
            sizes.push_back({media.media, HundredthsMmToPt(media.width), HundredthsMmToPt(media.length), borderless});
        }
        cups.freeDestInfo(info);
    }
    cups.freeDests(1, dest);
    return sizes;
}

} // namespace

std::vector<PaperSize> PpdPaperSizes(const std::string& ppdPath) {
    std::vector<PaperSize> sizes;
    const Cups& cups = CupsLibrary();
    if (!cups.ok)
        return sizes;
    ppd_file_t* ppd = cups.ppdOpenFile(ppdPath.c_str());
    if (!ppd)
        return sizes;
    for (int i = 0; i < ppd->num_sizes; ++i) {
        const ppd_size_t& size = ppd->sizes[i];
        if (size.width > 0 && size.length > 0)
            sizes.push_back({size.name, size.width, size.length, PrintableToEveryEdge(size)});
    }
    cups.ppdClose(ppd);
    return sizes;
}

std::vector<PaperSize> QueuePaperSizes(const std::string& queue) {
    const Cups& cups = CupsLibrary();
    if (!cups.ok)
        return {};
    // A copy (or a link) of the queue's PPD in the temporary folder, ours to remove.
    if (const char* ppdPath = cups.getPPD2(CUPS_HTTP_DEFAULT, queue.c_str())) {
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
