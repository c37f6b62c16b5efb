/*
 * Holds the process-wide picture sources in a function-local static, built empty on first use.
 */
#include "ui/widgets/picture_source.h"

namespace zarvo {

namespace {
PictureSources& installed()
{
    static PictureSources sources;
    return sources;
}
} // namespace

void installPictureSources(PictureSources sources) { installed() = std::move(sources); }

const PictureSources& pictureSources() { return installed(); }

} // namespace zarvo
