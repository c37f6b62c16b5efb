/*
 * Builds the two values a data grid draws itself from: a style with its colours, sizes and fonts,
 * and a set of display texts. Colours come from the scheme of the widget passed in, apart from
 * three written as constants, and type starts from the theme's small body text. Both results are
 * plain values with no link to the widget, so they do not follow a later change of theme or
 * language.
 */
#include "ui/widgets/table/app_data_table_config.h"

#include "core/constant/app_localizations.h"
#include "ui/extensions/context_extension.h"

#include <QFontMetrics>

namespace zarvo {

AppDataGridStyle AppDataTableConfig::style(const QWidget* context, std::optional<double> rowHeight)
{
    const ColorScheme s = colorScheme(context);
    AppDataGridStyle st;
    st.gridBackground = s.surface;
    st.evenRow = s.surfaceContainerLowestOr();
    st.oddRow = s.surface;
    st.activatedRow = withAlpha(s.primary, 0.08);
    // The first two hex digits are the alpha: 0x11 is 17 of 255, about 7 percent, so what is
    // painted beneath shows through. fromRgba keeps that alpha, which the plain QColor(QRgb)
    // constructor would drop.
    st.checkedRow = QColor::fromRgba(0x11757575);
    st.editingCell = s.surfaceContainerHighOr();
    st.readOnlyCell = s.surfaceContainerLowestOr();
    st.dragTarget = QColor::fromRgba(0xFFDCF5FF);
    st.menuIcon = s.primary;
    // 0.12 * 255 is 30.6, which the cast cuts to an alpha of 30.
    st.disabledIcon = QColor(0, 0, 0, int(0.12 * 255));
    st.menuBackground = s.surfaceContainerLowestOr();
    st.gridBorder = withAlpha(s.outlineVariant, 0.35);
    st.cellBorder = withAlpha(s.outlineVariant, 0.2);
    st.focusRing = s.primary;
    st.rowHeight = rowHeight.value_or(44);
    const TextTheme t = textTheme(context);
    st.columnTitle = t.bodySmall();
    st.columnTitle.size = 12;
    st.columnTitle.weight = 700;
    st.columnTitle.color = s.primary;
    st.cell = t.bodySmall();
    st.cell.size = 12;
    st.cell.weight = 400;
    st.cell.color = s.onSurface;
    // Fonts are taken only after size and weight are set, or they would carry the theme's values.
    // The width below depends on cellFont in turn.
    st.titleFont = st.columnTitle.font();
    st.cellFont = st.cell.font();
    st.cellMaxCharWidth = QFontMetrics(st.cellFont).maxWidth();
    return st;
}

AppDataGridTexts AppDataTableConfig::texts(const QWidget* context) { return texts(loc(context).isEnglish()); }

AppDataGridTexts AppDataTableConfig::texts(bool english)
{
    AppDataGridTexts t;
    if (english) {
        // The braces fill AppDataGridTexts by position, and its fields are all strings, so a
        // swapped pair still compiles and only shows as a wrong caption. A new field needs its
        // text at the same place in both branches.
        t = {QStringLiteral("Unfreeze"), QStringLiteral("Freeze to start"), QStringLiteral("Freeze to end"),
             QStringLiteral("Auto fit"), QStringLiteral("Hide column"), QStringLiteral("Set columns"),
             QStringLiteral("Set filter"), QStringLiteral("Reset filter"), QStringLiteral("Column title"),
             QStringLiteral("Column"), QStringLiteral("Type"), QStringLiteral("Value"), QStringLiteral("All columns"),
             QStringLiteral("Contains"), QStringLiteral("Equals"), QStringLiteral("Starts with"),
             QStringLiteral("Ends with"), QStringLiteral("Greater than"), QStringLiteral("Greater than or equal to"),
             QStringLiteral("Less than"), QStringLiteral("Less than or equal to"), QStringLiteral("Loading"),
             QStringLiteral("Table")};
    } else {
        t = {QStringLiteral("إلغاء التثبيت"), QStringLiteral("تثبيت في البداية"), QStringLiteral("تثبيت في النهاية"),
             QStringLiteral("ملاءمة تلقائية"), QStringLiteral("إخفاء العمود"), QStringLiteral("تعيين الأعمدة"),
             QStringLiteral("تعيين فلتر"), QStringLiteral("إعادة تعيين الفلتر"), QStringLiteral("عنوان العمود"),
             QStringLiteral("العمود"), QStringLiteral("النوع"), QStringLiteral("القيمة"), QStringLiteral("كل الأعمدة"),
             QStringLiteral("يحتوي"), QStringLiteral("يساوي"), QStringLiteral("يبدأ بـ"), QStringLiteral("ينتهي بـ"),
             QStringLiteral("أكبر من"), QStringLiteral("أكبر من أو يساوي"), QStringLiteral("أقل من"),
             QStringLiteral("أقل من أو يساوي"), QStringLiteral("جاري التحميل"), QStringLiteral("جدول")};
    }
    return t;
}

} // namespace zarvo
