#pragma once

// Small builders the section files share (one definition, since a unity
// batch may put several section files into one translation unit).

#include "features/design_system/view/catalog.h"

namespace zarvo {

// A variant with its code only.
[[nodiscard]] inline CatalogVariant codeVariant(const QString& label, const char* code)
{
    return {label, QString::fromUtf8(code), {}};
}

} // namespace zarvo
