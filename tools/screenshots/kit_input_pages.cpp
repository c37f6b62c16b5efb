// The form inputs: text fields, search bars and fields, phone and
// identifier fields, dropdowns and filters — enabled, disabled, focused,
// error, loading, empty, long and Arabic text.

#include "gallery.h"
#include "gallery_widgets.h"
#include "ui/widgets/kit_label.h"

#include "app_setup/material_context.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/inputs/app_filter_dropdown.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/app_search_field.h"
#include "ui/widgets/inputs/drop_down_custom.h"
#include "ui/widgets/inputs/field_frame.h"
#include "ui/widgets/inputs/identifier_input_field.h"
#include "ui/widgets/inputs/phone_field_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zarvo::gallery {

namespace {

// Compares the language alone, so ar_SA and ar_EG both count as Arabic, and a variant in any other
// language gets the English texts.
bool kitInputArabic(const Variant& v) { return v.locale.language() == QLocale::Arabic; }

// The text is chosen once, while the page is being built, and handed on as a finished QString.
// Both literals are read as UTF-8, which the Arabic ones need.
QString tr2(const Variant& v, const char* en, const char* ar)
{
    return kitInputArabic(v) ? QString::fromUtf8(ar) : QString::fromUtf8(en);
}

// The page carries the variant's language and theme itself, so widgets that
// pick their texts when they are made pick the right ones.
QWidget* scopedPage(const Variant& v)
{
    // The page has no parent, so whoever runs the builder takes it over. The builders call this
    // first and make their widgets afterwards with the page as parent, which puts both scopes in
    // place before the first child is constructed.
    auto* page = new QWidget;
    LocaleScope::install(page, v.locale);
    ThemeScope::install(page, MaterialContext::buildDynamicTheme(page, v.locale, v.dark, std::nullopt, false));
    return page;
}

// Captioned cells, two across on a wide page, one on a compact one.
class Cells {
public:
    // Becomes the page's layout at once, so a page takes one Cells and no other layout. The column
    // count is fixed here from the variant: a width of 599 gives one column, 600 gives two. The
    // Cells object itself can go out of scope when the builder returns, as the page owns the grid
    // and the boxes.
    Cells(QWidget* page, const Variant& v) : m_page(page), m_columns(v.width < 600 ? 1 : 2)
    {
        m_grid = new QGridLayout(page);
        m_grid->setContentsMargins(24, 24, 24, 24);
        m_grid->setHorizontalSpacing(32);
        m_grid->setVerticalSpacing(20);
    }
    // Wraps content in a box with a bold caption above it and puts the box in the next free cell.
    // It returns the pointer in its own type, so a caller can go on to call lineEdit() or
    // setText() on the widget without a cast.
    template <class W>
    W* add(const QString& caption, W* content)
    {
        auto* box = new QWidget(m_page);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto* label = new QLabel(caption, box);
        galleryWords(label);
        // QLabel guesses between plain and rich text by default; this makes a caption appear
        // exactly as written.
        label->setTextFormat(Qt::PlainText);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        // Runs after setFont, when the label already carries the bold font it will be drawn in.
        keepRoomForInk(label);
        column->addWidget(label);
        // The builders create content as a child of the page; from here the box owns it and they
        // are moved and deleted together.
        content->setParent(box);
        column->addWidget(content);
        // Takes up the spare height when the other cell of the row is taller, so the caption and
        // the widget stay together at the top.
        column->addStretch(1);
        // Fills the grid row by row. With two columns the sixth cell has index 5 and lands in row
        // 2, column 1; with one column it lands in row 5, column 0.
        m_grid->addWidget(box, m_index / m_columns, m_index % m_columns);
        ++m_index;
        return content;
    }
    QWidget* page() const { return m_page; }

private:
    QWidget* m_page;
    // Either 1 or 2, never 0, as add() divides by it.
    int m_columns;
    QGridLayout* m_grid;
    // Number of cells added so far, which is also the index of the next one.
    int m_index = 0;
};

// Each state is set through the arguments of the field or by a direct call after it is built; no
// cell waits for a user to act. The order of the add() calls is the order on the page.
QWidget* buildTextInputs(const Variant& v)
{
    QWidget* page = scopedPage(v);
    Cells cells(page, v);
    const QString name = tr2(v, "Customer name", "اسم العميل");
    cells.add(tr2(v, "Enabled, hint", "مفعل، تلميح"),
              AppInput::text({.semanticLabel = name, .hint = tr2(v, "Enter a name", "أدخل الاسم")}, page));
    auto* focused = cells.add(tr2(v, "Focused, clear button", "مركز، زر المسح"),
                              AppInput::text({.semanticLabel = name, .showClearButton = true,
                                              .initialText = tr2(v, "Noura Al-Harbi", "نورة الحربي")},
                                             page));
    // Asked for after add() has moved the field into its box, because a widget can lose its focus
    // when its parent changes.
    focused->lineEdit()->setFocus();
    // The state comes from readOnly alone; setEnabled is not called on this field.
    cells.add(tr2(v, "Disabled (read-only)", "معطل (للقراءة فقط)"),
              AppInput::text({.semanticLabel = name, .readOnly = true, .initialText = QStringLiteral("INV-2044")}, page));
    // The error text is passed in ready-made, not produced by a check. The value "noura@" lacks a
    // domain, so that the message and the content agree.
    cells.add(tr2(v, "Error", "خطأ"),
              AppInput::email({.semanticLabel = tr2(v, "Email", "البريد الإلكتروني"),
                               .errorText = tr2(v, "Enter a valid email", "أدخل بريداً إلكترونياً صحيحاً"),
                               .initialText = QStringLiteral("noura@")},
                              page));
    cells.add(tr2(v, "Title, required", "عنوان، مطلوب"),
              AppInput::text({.semanticLabel = name, .hint = name, .titleLabel = name, .isRequired = true}, page));
    cells.add(tr2(v, "Order number reads left to right", "رقم الطلب من اليسار لليمين"),
              AppInput::text({.semanticLabel = tr2(v, "Ref", "المرجع"), .ltrValue = true,
                              .initialText = QStringLiteral("A-102/55")},
                             page));
    // The same string is used in both languages: Latin words, an Arabic word with vowel marks,
    // Arabic-Indic digits and a dash in one line, so text running in both directions meets in a
    // single field.
    cells.add(tr2(v, "Long and mixed text", "نص طويل ومختلط"),
              AppInput::text({.semanticLabel = name,
                              .initialText = QStringLiteral("Order رَقْم ١٠٢ for Al-Noor Trading Est. — branch 4, Riyadh")},
                             page));
    cells.add(tr2(v, "Password", "كلمة المرور"),
              AppInput::password({.semanticLabel = tr2(v, "Password", "كلمة المرور"), .initialText = QStringLiteral("secret")},
                                 page));
    // The \n in each text gives the field two lines to show.
    cells.add(tr2(v, "Multi-line", "متعدد الأسطر"),
              AppInput::multiline({.semanticLabel = tr2(v, "Notes", "ملاحظات"),
                                   .initialText = tr2(v, "Deliver after 5 pm.\nCall on arrival.",
                                                      "التوصيل بعد الخامسة مساءً.\nاتصل عند الوصول.")},
                                  page));
    cells.add(tr2(v, "Number", "رقم"), AppInput::number({.semanticLabel = tr2(v, "Qty", "الكمية"),
                                                          .hint = QStringLiteral("0")},
                                                         false, page));
    // The arguments are positional. The last two places are the error and the helper line: this
    // cell fills the first of them and leaves the other as nullopt, and the next cell does the
    // reverse. Swapping them would still compile.
    cells.add(tr2(v, "Field frame, error", "إطار الحقل، خطأ"),
              new AppFieldFrame({tr2(v, "Due date", "تاريخ الاستحقاق"), true, new QLabel(QStringLiteral("—")),
                                 tr2(v, "Pick a day", "اختر يوماً"), std::nullopt},
                                page));
    cells.add(tr2(v, "Field frame, helper", "إطار الحقل، مساعدة"),
              new AppFieldFrame({tr2(v, "Branch", "الفرع"), false, new QLabel(QStringLiteral("—")), std::nullopt,
                                 tr2(v, "Where the order is prepared", "حيث يتم تجهيز الطلب")},
                                page));
    // add() takes one widget per cell, so the four rows are stacked in a plain container first.
    auto* rows = new QWidget(page);
    auto* rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->addWidget(new AppCheckboxRow({.label = tr2(v, "Send receipt by SMS", "إرسال الإيصال برسالة"),
                                             .value = true, .onChanged = [](bool) {}},
                                            rows));
    // Sets partly and leaves value out, which is the state of a parent box with some of its items
    // ticked.
    rowColumn->addWidget(new AppCheckboxRow({.label = tr2(v, "All items", "كل الأصناف"), .onChanged = [](bool) {},
                                             .partly = true},
                                            rows));
    rowColumn->addWidget(new AppCheckboxRow({.label = tr2(v, "Cash", "نقدي"), .value = true,
                                             .onChanged = [](bool) {},
                                             .subtitle = tr2(v, "Counted at the till", "يُعد في الصندوق"),
                                             .radio = true},
                                            rows));
    // Unlike the three rows above, this one gets no onChanged, and no setEnabled(false) is called
    // to disable it.
    rowColumn->addWidget(new AppCheckboxRow({.label = tr2(v, "Disabled option", "خيار معطل"), .isRequired = true},
                                            rows));
    cells.add(tr2(v, "Checkbox and radio rows", "صفوف الاختيار"), rows);
    return page;
}

// Covers two widgets: search bars made by the bar lambda, and search fields with a result list
// made by the field lambda.
QWidget* buildSearch(const Variant& v)
{
    QWidget* page = scopedPage(v);
    Cells cells(page, v);
    const QString hint = tr2(v, "Search orders", "ابحث في الطلبات");
    // Builds a bar from common options after letting tweak change them, so each cell states just
    // what differs from the plain bar. The tweak runs before the bar is constructed, and its
    // captures by reference are used only during this call.
    auto bar = [&](auto tweak) {
        AppSearchBarOptions o{hint, hint, [](const QString&) {}};
        tweak(o);
        return new AppSearchBar(std::move(o), page);
    };
    cells.add(tr2(v, "Empty", "فارغ"), bar([](AppSearchBarOptions&) {}));
    auto* typed = cells.add(tr2(v, "Focused, with text", "مركز، مع نص"), bar([](AppSearchBarOptions&) {}));
    typed->setText(tr2(v, "Noura", "نورة"));
    typed->setFocus();
    // The pattern matches a string of exactly one digit: "1" matches, while "a" and the whole text
    // "12a" do not. It therefore suits a check made character by character.
    auto* refused = cells.add(tr2(v, "Refused character", "حرف مرفوض"), bar([&](AppSearchBarOptions& o) {
        o.allowedPattern = QRegularExpression(QStringLiteral("^[0-9]$"));
        o.restrictionMessage = tr2(v, "Digits only", "أرقام فقط");
    }));
    refused->setText(QStringLiteral("12a"));
    // Raises the signal by hand after the text is set, so that "12a" is handled as typed input and
    // the refusal shows without a keyboard.
    Q_EMIT refused->textEdited(refused->text());
    // Emptying onChanged and setting onTap turns the bar from a place to type into a button. The
    // common hint is replaced as well.
    cells.add(tr2(v, "Trigger with shortcut", "زر مع اختصار"), bar([&](AppSearchBarOptions& o) {
        o.onChanged = {};
        o.onTap = [] {};
        o.shortcutHint = QStringLiteral("Ctrl K");
        o.hint = tr2(v, "Search everything…", "ابحث في كل شيء…");
    }));
    cells.add(tr2(v, "Disabled", "معطل"), bar([](AppSearchBarOptions& o) { o.enabled = false; }));
    cells.add(tr2(v, "Outlined", "محدد"), bar([](AppSearchBarOptions& o) { o.outlined = true; }));

    // Builds a field that looks as if "050" had just been typed: the local rows are there and the
    // remote search is still pending. The rows argument sets how many local results it lists.
    auto field = [&](bool loading, int rows) {
        AppSearchField<QString>::Args args;
        args.common.semanticLabel = tr2(v, "Phone", "الجوال");
        args.common.hint = tr2(v, "Search by phone", "ابحث برقم الجوال");
        // The remote search waits for this pause in typing. An hour keeps it from starting while
        // the page is shown, so the empty list from onSearch cannot replace the local rows.
        args.common.debounce = std::chrono::hours(1);
        // Ignores the typed text and returns a fixed number of rows, numbered from 1: with rows at
        // 3 the names end in 1, 2 and 3.
        args.localResults = [rows, &v](const QString&) -> std::optional<QList<QString>> {
            QList<QString> out;
            for (int i = 0; i < rows; ++i) {
                out << (kitInputArabic(v) ? QStringLiteral("نورة الحربي %1").arg(i + 1)
                                  : QStringLiteral("Noura Al-Harbi %1").arg(i + 1));
            }
            return out;
        };
        args.onSearch = [](const QString&) -> QCoro::Task<QList<QString>> { co_return QList<QString>{}; };
        args.resultBuilder = [](const QString& s) { return AppSearchRow{s, QStringLiteral("+966 50 123 4567")}; };
        auto* f = new AppSearchField<QString>(std::move(args), page);
        f->input()->lineEdit()->setText(QStringLiteral("050"));
        // QLineEdit emits textEdited for a user's edits but not for setText, so the signal is sent
        // by hand to start the search. The text is set first, so that a slot reading the field
        // finds the same "050".
        Q_EMIT f->input()->lineEdit()->textEdited(QStringLiteral("050"));
        (void)loading;
        return f;
    };
    cells.add(tr2(v, "Search field, loading with local rows", "حقل البحث، تحميل مع نتائج محلية"), field(true, 3));
    cells.add(tr2(v, "Search field, many rows (scrolls)", "حقل البحث، نتائج كثيرة"), field(true, 12));
    return page;
}

// Every field gets a controller of its own, so the number in one cell does not show up in another.
// The controllers are children of the page and live as long as it does.
QWidget* buildPhoneIdentifier(const Variant& v)
{
    QWidget* page = scopedPage(v);
    Cells cells(page, v);
    // Puts the number into the controller before the field is built on it. With check set, the
    // field is validated at once, so its verdict is visible; the empty cell passes false and stays
    // as an untouched field.
    auto phone = [&](const QString& typed, bool check) {
        auto* controller = new PhoneController(page);
        controller->setNationalNumber(typed);
        auto* f = new PhoneFieldView({controller, {}}, page);
        if (check) {
            f->validate();
        }
        return f;
    };
    cells.add(tr2(v, "Empty", "فارغ"), phone(QString(), false));
    cells.add(tr2(v, "Valid mobile", "جوال صحيح"), phone(QStringLiteral("0501234567"), true));
    // Has ten digits like the valid mobile above, so it is refused for the kind of number and not
    // for its length.
    cells.add(tr2(v, "Invalid (fixed line)", "غير صحيح (هاتف ثابت)"), phone(QStringLiteral("0112345678"), true));
    // Goes through the same setter as the national numbers, but begins with a plus sign and a
    // country code.
    cells.add(tr2(v, "Other country", "دولة أخرى"), phone(QStringLiteral("+971501234567"), true));
    cells.add(tr2(v, "Arabic-Indic digits typed", "أرقام عربية"), phone(QStringLiteral("٠٥٥٩٨٧٦٥٤٣"), true));
    // Both identifier fields get the same arguments apart from the controller. This one holds no
    // number and gives the e-mail mode; the next is filled before its field is built and gives the
    // phone mode.
    auto* emailController = new PhoneController(page);
    cells.add(tr2(v, "Identifier, e-mail mode", "المعرّف، بريد إلكتروني"),
              new IdentifierInputField({emailController, QString(), {}, {}}, page));
    auto* phoneController = new PhoneController(page);
    phoneController->setNationalNumber(QStringLiteral("0501234567"));
    cells.add(tr2(v, "Identifier, phone mode", "المعرّف، جوال"),
              new IdentifierInputField({phoneController, QString(), {}, {}}, page));
    return page;
}

// The menus are shown as widgets within the page instead of being opened from their dropdowns, so
// all four of their states can be seen at the same time.
QWidget* buildDropdownsFilters(const Variant& v)
{
    QWidget* page = scopedPage(v);
    Cells cells(page, v);
    // The cells below use positions 0, 1 and 2 of this list, so it must keep at least three
    // entries.
    const QStringList items = kitInputArabic(v) ? QStringList{QStringLiteral("منخفضة"), QStringLiteral("متوسطة"),
                                                              QStringLiteral("عالية")}
                                        : QStringList{QStringLiteral("Low"), QStringLiteral("Medium"),
                                                      QStringLiteral("High")};
    // With nullopt the dropdown has no value and shows its placeholder. With validate set, the
    // check is both switched on in the arguments and run at once, so the missing value is reported
    // without anyone opening the list.
    auto dropdown = [&](std::optional<QString> selected, bool validate) {
        DropDownCustom<QString>::Args args;
        args.common.label = tr2(v, "Priority", "الأولوية");
        args.common.validate = validate;
        args.common.emptyString = tr2(v, "No Results Found", "لم يتم العثور على نتائج للبحث");
        // The loader keeps its own copy of items, since it can run after this function has
        // returned.
        args.loader = [items]() -> QCoro::Task<QList<QString>> { co_return items; };
        args.itemAsString = [](const QString& s) { return s; };
        args.selected = std::move(selected);
        auto* d = new DropDownCustom<QString>(std::move(args), page);
        if (validate) {
            d->validate();
        }
        return d;
    };
    cells.add(tr2(v, "Placeholder", "بدون قيمة"), dropdown(std::nullopt, false));
    cells.add(tr2(v, "Chosen", "مختار"), dropdown(items.at(1), false));
    cells.add(tr2(v, "Required, missing", "مطلوب، مفقود"), dropdown(std::nullopt, true));
    auto* disabled = cells.add(tr2(v, "Disabled", "معطل"), dropdown(items.at(0), false));
    disabled->setEnabled(false);
    // This value is not one of the three items; it reaches the dropdown only through selected.
    cells.add(tr2(v, "Long value", "قيمة طويلة"),
              dropdown(tr2(v, "Very high — escalate to the regional manager today",
                           "عالية جداً — تصعيد إلى المدير الإقليمي اليوم"),
                       false));

    // Shows a menu on its own in one state: 0 is loading, 1 empty, 2 an error and any other number
    // the items.
    auto menu = [&](int state) {
        auto* host = new QWidget(page);
        // The host has no layout, so this height is what reserves space for the menu, which is 210
        // high and placed by hand.
        host->setFixedHeight(220);
        auto* field = dropdown(std::nullopt, false);
        field->setParent(host);
        // The menu needs a dropdown to belong to, but only the menu should be seen. Without this
        // the dropdown would appear together with its host.
        field->hide();
        auto* m = new DropDownMenu(field, host);
        m->setGeometry(0, 0, 320, 210);
        if (state == 0) {
            m->showLoading();
        } else if (state == 1) {
            m->showItems({}, -1);
        } else if (state == 2) {
            m->showError(tr2(v, "Pick a project first", "اختر مشروعاً أولاً"));
        } else {
            // The second argument is a row position: 2 is the last of the three items, while the
            // empty menu above passes -1 for no row.
            m->showItems(items, 2);
        }
        return host;
    };
    cells.add(tr2(v, "Menu, loading", "القائمة، تحميل"), menu(0));
    cells.add(tr2(v, "Menu, empty", "القائمة، فارغة"), menu(1));
    cells.add(tr2(v, "Menu, error", "القائمة، خطأ"), menu(2));
    cells.add(tr2(v, "Menu, items", "القائمة، عناصر"), menu(3));

    AppFilterDropdown<int>::Args filter;
    filter.label = tr2(v, "Status", "الحالة");
    filter.options = {{1, tr2(v, "Open", "مفتوح")}, {2, tr2(v, "Closed", "مغلق")}, {3, tr2(v, "Held", "معلق")}};
    filter.allLabel = tr2(v, "All", "الكل");
    filter.multiSelect = true;
    // No selection is set yet, so this filter stands at "All". The same arguments are used again
    // below with a selection added, which is why they are not moved into the widget here.
    cells.add(tr2(v, "Filter, all", "فلتر، الكل"), new AppFilterDropdown<int>(filter, page));
    // The numbers are the option values, not positions: 1 is Open and 3 is Held.
    filter.selected = {1, 3};
    cells.add(tr2(v, "Filter, two chosen", "فلتر، خياران"), new AppFilterDropdown<int>(filter, page));
    return page;
}

} // namespace

// The builders have internal linkage, so this list is how the rest of the program reaches them. It
// stores their addresses without calling them; no widget exists until an entry's builder is run
// with a variant.
QList<Page> kitInputPages()
{
    return {
        {QStringLiteral("kit-text-inputs"), QStringLiteral("Text inputs"), {}, &buildTextInputs},
        {QStringLiteral("kit-search"), QStringLiteral("Search bars and fields"), {}, &buildSearch},
        {QStringLiteral("kit-phone-identifier"), QStringLiteral("Phone and identifier fields"), {},
         &buildPhoneIdentifier},
        {QStringLiteral("kit-dropdowns-filters"), QStringLiteral("Dropdowns and filters"), {}, &buildDropdownsFilters},
    };
}

} // namespace zarvo::gallery
