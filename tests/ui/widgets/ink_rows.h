#pragma once

// Where a rendered widget's ink lies.

#include <QImage>
#include <QRect>
#include <optional>
#include <utility>

namespace zarvo::test {

// The first and last pixel rows of `image` that carry ink inside `area` (the
// whole image when null), or nothing when it is blank.
inline std::optional<std::pair<int, int>> inkRows(const QImage& image, QRect area = {})
{
    if (area.isNull()) {
        area = image.rect();
    }
    std::optional<std::pair<int, int>> rows;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 24) {
                rows = rows ? std::pair{rows->first, y} : std::pair{y, y};
                break;
            }
        }
    }
    return rows;
}

} // namespace zarvo::test
