/*
 * Builds the stroke icons of the tables and footers as named lists of path strings in SVG path
 * syntax, one entry for each separate stroke. Each call returns a new icon, and nothing is painted
 * or cached here. The two chevrons have no paths of their own: they reuse the chevron of
 * AppGlyphs, mirrored where the reading direction asks for it.
 */
#include "ui/widgets/table/table_glyphs.h"

namespace zarvo {

namespace {
StrokeIcon fromPaths(const QString& name, QStringList data)
{
    StrokeIcon icon;
    icon.name = name;
    icon.pathData = std::move(data);
    return icon;
}
} // namespace

StrokeIcon TableGlyphs::columns()
{
    return fromPaths(QStringLiteral("columns"), {QStringLiteral("M4 7H20"), QStringLiteral("M4 12H20"),
                                                 QStringLiteral("M4 17H20")});
}

StrokeIcon TableGlyphs::refresh()
{
    // The arc runs the long way round from (19.5, 12) to (17.3, 6.7), which leaves a gap at the
    // upper right. The corner of the arrow head, at (19.5, 9), sits in that gap.
    return fromPaths(QStringLiteral("refresh"),
                     {QStringLiteral("M19.5 12A7.5 7.5 0 1 1 17.3 6.7"), QStringLiteral("M19.5 4.5V9H15")});
}

StrokeIcon TableGlyphs::headset()
{
    return fromPaths(QStringLiteral("headset"),
                     {QStringLiteral("M4.5 14V12A7.5 7.5 0 0 1 19.5 12V14"),
                      QStringLiteral("M4.5 14H7.5V19H6A1.5 1.5 0 0 1 4.5 17.5Z"),
                      QStringLiteral("M19.5 14H16.5V19H18A1.5 1.5 0 0 0 19.5 17.5Z"),
                      QStringLiteral("M18 19.5C17 21 15 21.5 13 21.5")});
}

StrokeIcon TableGlyphs::barcode()
{
    return fromPaths(QStringLiteral("barcode"),
                     {QStringLiteral("M4 5V19"), QStringLiteral("M7 5V19"), QStringLiteral("M10 5V19"),
                      QStringLiteral("M12.5 5V19"), QStringLiteral("M16 5V19"), QStringLiteral("M18 5V19"),
                      QStringLiteral("M20 5V19")});
}

StrokeIcon TableGlyphs::checkBox(bool checked)
{
    // Both states repeat the same frame path, so the box does not shift when it is toggled; a
    // change to one frame must be made in the other too.
    if (checked) {
        return fromPaths(QStringLiteral("checkBoxChecked"),
                         {QStringLiteral("M6 4H18A2 2 0 0 1 20 6V18A2 2 0 0 1 18 20H6A2 2 0 0 1 4 18V6A2 2 0 0 1 6 4Z"),
                          QStringLiteral("M8 12.5L10.8 15.2L16.2 9")});
    }
    return fromPaths(QStringLiteral("checkBoxEmpty"),
                     {QStringLiteral("M6 4H18A2 2 0 0 1 20 6V18A2 2 0 0 1 18 20H6A2 2 0 0 1 4 18V6A2 2 0 0 1 6 4Z")});
}

StrokeIcon TableGlyphs::chevronForward(bool rtl) { return rtl ? mirrored(AppGlyphs::chevronEnd()) : AppGlyphs::chevronEnd(); }

StrokeIcon TableGlyphs::chevronBackward(bool rtl)
{
    // The exact reverse of chevronForward: for either value of rtl, one of the two returns the
    // plain chevron and the other the mirrored one.
    return rtl ? AppGlyphs::chevronEnd() : mirrored(AppGlyphs::chevronEnd());
}

} // namespace zarvo
