// libFuzzer target: the view-file reader on arbitrary bytes, read from the folder of the
// shipped example views (their datasets exist there, so the seeds are read past the dataset).
// Every input is read, or refused in one line saying why; a view that is read is saved and
// opened again, which gives the same view and so the same text.
#include "view/ViewFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const std::string folder = ORVANEL_VIEWS_DIR;

bool oneLine(const std::string& text)
{
    return text.find('\n') == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Orv::ViewSettings view;
    std::string warning;
    std::string reason;
    if (!Orv::parseViewText(text, folder, view, warning, reason)) {
        if (reason.empty() || !oneLine(reason))
            std::abort();
        return 0;
    }
    if (!oneLine(warning))
        std::abort();
    const std::string saved = Orv::formatViewText(view, folder);
    Orv::ViewSettings opened;
    if (!Orv::parseViewText(saved, folder, opened, warning, reason) || !warning.empty() ||
        Orv::formatViewText(opened, folder) != saved)
        std::abort();
    return 0;
}
