// Rows and file rows, icon tiles and avatars, dividers, the icon cards,
// thumbnail cards, surfaces, the dropdown, the split view and the sheet, each
// in its states (selected, disabled, invalid, long, Arabic).

#include "kit_display_extras.h"

#include "gallery.h"
#include "gallery_widgets.h"

#include "ui/layout/app_colors.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_bar/wrap_layout.h"
#include "ui/widgets/app_cards.h"
#include "ui/widgets/app_icon_cards.h"
#include "ui/widgets/app_labeled_dropdown.h"
#include "ui/widgets/app_line_tile.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/app_surface_treatments.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/desktop_split_view.h"
#include "ui/widgets/draggable_sheet_layout.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QGridLayout>

namespace zarvo::gallery {

namespace {

// Assembles samples of the shared kit widgets into sections, each a function that takes a variant
// and returns one parentless widget for a page to place. Inner groups are built first, then nested
// in wrapping rows and plain columns whose layouts take ownership of them. Text is picked from the
// variant's locale while the widgets are being made, so another language means building the
// section again. The sections share no state, and the tap, remove and reload handlers are empty:
// samples look live but do nothing.
QString kitExtrasPick(const Variant& v, const char* en, const char* ar)
{
    // Compares the language and not the region, so any Arabic locale gets the Arabic text; every
    // other language falls back to English. The literals are decoded as UTF-8, which the Arabic
    // needs.
    return v.locale.language() == QLocale::Arabic ? QString::fromUtf8(ar) : QString::fromUtf8(en);
}

QWidget* kitExtrasRow(std::initializer_list<QWidget*> widgets, Qt::Alignment align = Qt::AlignTop)
{
    // Samples in runs that wrap, so a page fits a compact window.
    Q_UNUSED(align);
    auto* box = new QWidget;
    auto* layout = new SampleWrap(12, 12, SampleWrap::Align::start, box);
    // Rows and columns are nested in each other, so the style's default margins would add up and
    // push inner samples out of line with the outer ones.
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) {
        // Adding a widget gives it to the box, which is why callers can pass bare new expressions
        // and never delete them.
        layout->addWidget(w);
    }
    return box;
}

// The sections put 12 between their groups and less inside one, from 2 between list rows to the
// default of 8.
QWidget* kitExtrasColumn(std::initializer_list<QWidget*> widgets, int spacing = 8)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* w : widgets) {
        layout->addWidget(w);
    }
    return box;
}

QWidget* kitExtrasText(const QString& s)
{
    auto* label = new KitLabel(s, TextRole::bodySmall);
    // Without wrapping, a long sentence would ask for its full length as width and overflow the
    // fixed boxes it is placed in, such as the 200 wide card in surfacesSection.
    label->setWordWrap(true);
    return label;
}

// A height below 0 leaves the height to the widget: a width of 240 alone lets a stat card grow
// with its text, while 260 by 130 pins both sides. Returns the same widget so that the call fits
// inside a list of samples.
QWidget* kitExtrasSized(QWidget* w, int width, int height = -1)
{
    if (height < 0) {
        w->setFixedWidth(width);
    } else {
        w->setFixedSize(width, height);
    }
    return w;
}

} // namespace

QWidget* splitAndSheetSection(const Variant& v)
{
    // One row selected and one plain, side by side, so the selected look has something to be
    // compared with.
    auto* list = kitExtrasColumn({new AppLineTile({.title = kitExtrasPick(v, "Order #2045", "الطلب #2045"), .subtitle = kitExtrasPick(v, "2 items", "صنفان"),
                                                   .selected = true}),
                                  new AppLineTile({.title = kitExtrasPick(v, "Order #2046", "الطلب #2046"),
                                                   .subtitle = kitExtrasPick(v, "5 items", "5 أصناف")})},
                                 4);
    // Fills the detail side for the case where nothing is open. The glyph of 24 sits in a tile of
    // 48, half its size.
    auto* empty = new DesktopEmptyPane({.title = kitExtrasPick(v, "Nothing selected", "لم يتم اختيار شيء"),
                                        .subtitle = kitExtrasPick(v, "Pick an order to see its details.", "اختر طلبًا لعرض تفاصيله."),
                                        .icon = new AppIconTile({.icon = AppGlyphs::box(), .size = 48, .iconSize = 24})});
    auto* split = DesktopSplitView::masterDetail(nullptr, {.leftChild = list, .rightChild = empty});
    // The pane's width is also written out in its text in both languages, so a change to 220 has
    // to be made in three places. Only the start pane has a title, which shows the panes with and
    // without one.
    auto* titled = new DesktopSplitView({.leftChild = kitExtrasText(kitExtrasPick(v, "Start pane", "الجزء الأول")),
                                         .rightChild = kitExtrasText(kitExtrasPick(v, "Pinned end pane, 220 wide", "جزء مثبت بعرض 220")),
                                         .leftTitle = kitExtrasPick(v, "Orders", "الطلبات"),
                                         .rightPaneWidth = 220,
                                         .rightPanePadding = EdgeInsets::all(12),
                                         .rightPaneDecorationOf = &buildDesktopSidePaneDecoration});
    // Made without a parent because the sheet's options need it before the sheet exists; it is
    // handed to the sheet further down.
    auto* controller = new DraggableSheetController;
    auto* ground = kitExtrasText(kitExtrasPick(v, "Content behind the sheet", "المحتوى خلف اللوحة"));
    // The content builder captures the variant by value, since it may be called after this
    // function has returned, when a reference would dangle. It makes new rows on each call and
    // ignores its arguments, so no widget is shared between two calls.
    auto* sheet = new DraggableSheetLayout(
        {.draggableController = controller,
         .staticContent = ground,
         .sheetContentBuilder = [v](QWidget*, QScrollArea*, bool) {
             return kitExtrasColumn({new AppLineTile({.title = kitExtrasPick(v, "Karak tea", "شاي كرك"),
                                                      .subtitle = QStringLiteral("2 × 4.00"),
                                                      .trailing = new SarPrice({.amount = QStringLiteral("8.00")})}),
                                     new AppLineTile({.title = kitExtrasPick(v, "Saffron cake", "كيك الزعفران"),
                                                      .emphasis = kitExtrasPick(v, "-10% offer", "خصم 10%"),
                                                      .trailing = new SarPrice({.amount = QStringLiteral("13.50")})})});
         }});
    // Ties the controller's life to the sheet's; without a parent nothing would delete it.
    controller->setParent(sheet);
    // Fixed heights keep the column from dividing its space by size hints: 220, 120 and 360 with
    // two gaps of 12 make 724, whatever the text says in either language.
    split->setFixedHeight(220);
    titled->setFixedHeight(120);
    sheet->setFixedHeight(360);
    // Holds the sheet to about a phone's width on wide variants, while narrower ones can still
    // shrink it.
    sheet->setMaximumWidth(420);
    return kitExtrasColumn({split, titled, sheet}, 12);
}

QWidget* iconCardsSection(const Variant& v)
{
    auto* grid = new QWidget;
    auto* g = new QGridLayout(grid);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(12);
    // Selected, beside an unselected card in the same row, so the two states can be compared at
    // equal layout.
    g->addWidget(new AppIconChoiceCard({.icon = AppGlyphs::store(), .title = kitExtrasPick(v, "Store terminal", "جهاز المتجر"),
                                        .subtitle = kitExtrasPick(v, "Shared by the staff of one branch", "يستخدمه موظفو فرع واحد"),
                                        .selected = true, .onTap = [] {}}),
                 0, 0);
    g->addWidget(new AppIconChoiceCard({.icon = AppGlyphs::eye(), .title = kitExtrasPick(v, "Personal", "شخصي"),
                                        .subtitle = kitExtrasPick(v, "Only for me", "لي فقط"), .onTap = [] {}}),
                 0, 1);
    // Spans both columns of the second row, so it is as wide as the two cards above plus the gap
    // of 12. It is selected as well, to show that state in the horizontal layout.
    g->addWidget(new AppIconChoiceCard({.icon = AppGlyphs::box(), .title = kitExtrasPick(v, "Warehouse", "المستودع"),
                                        .subtitle = kitExtrasPick(v, "Counts stock and receives goods", "جرد المخزون واستلام البضائع"),
                                        .selected = true, .onTap = [] {}, .horizontal = true}),
                 1, 0, 1, 2);
    // Has a handler like the others, so its look comes from the enabled flag and not from a
    // missing onTap.
    auto* disabled = new AppIconActionTile({.icon = AppGlyphs::tag(), .title = kitExtrasPick(v, "Card (offline)", "بطاقة (غير متصل)"),
                                            .subtitle = kitExtrasPick(v, "Terminal not found", "الجهاز غير موجود"),
                                            .onTap = [] {}, .enabled = false});
    // The success tone of the Print tile is picked from v.dark as the tile is made, not read from
    // the theme around it. A section built for the dark variant therefore has to be shown in the
    // dark theme.
    auto* actions = kitExtrasColumn({new AppIconActionTile({.icon = AppGlyphs::tag(), .title = kitExtrasPick(v, "Cash", "نقدًا"),
                                                            .subtitle = kitExtrasPick(v, "Count the notes", "عدّ النقود"), .onTap = [] {},
                                                            .trailing = new AppIconActionShortcut(QStringLiteral("F1")),
                                                            .minHeight = 56}),
                                     disabled,
                                     kitExtrasRow({new AppIconActionTile({.icon = AppGlyphs::download(), .title = kitExtrasPick(v, "Print", "طباعة"),
                                                                          .onTap = [] {}, .tone = (v.dark ? AppStatusTones::dark() : AppStatusTones::light()).success,
                                                                          .layout = AppIconActionLayout::stacked}),
                                                   new AppIconActionTile({.icon = AppGlyphs::link(), .title = kitExtrasPick(v, "Share", "مشاركة"),
                                                                          .onTap = [] {}, .layout = AppIconActionLayout::stacked})})});
    // The first card carries a badge and a remove button, the second neither, but a title too long
    // for its width. Between them they cover the fullest and the tightest layout.
    auto* thumbs = kitExtrasRow({new AppThumbCard({.title = kitExtrasPick(v, "Karak tea", "شاي كرك"),
                                                   .value = new SarPrice({.amount = QStringLiteral("4.00")}),
                                                   .badgeLabel = kitExtrasPick(v, "x2", "×2"), .onTap = [] {}, .onRemove = [] {}}),
                                 new AppThumbCard({.title = kitExtrasPick(v, "A very long product name that is cut",
                                                                          "اسم منتج طويل جدًا يتم قصه عند النهاية"),
                                                   .value = new SarPrice({.amount = QStringLiteral("1,250.00")}), .onTap = [] {}})});
    // Only the widths are fixed, so each card takes the height its label and amount need, and the
    // pair wraps when the page is narrower than 472 (240, 220 and the gap of 12).
    auto* stats = kitExtrasRow({kitExtrasSized(new AppStatCard({.label = kitExtrasPick(v, "Wallet", "المحفظة"),
                                                                .value = new SarPrice({.amount = QStringLiteral("320.00")}),
                                                                .icon = AppGlyphs::store()}),
                                               240),
                                kitExtrasSized(new AppAmountCard(kitExtrasPick(v, "To collect", "المبلغ المطلوب"), QStringLiteral("86.25")), 220)});
    return kitExtrasColumn({grid, actions, thumbs, stats}, 12);
}

QWidget* surfacesSection(const Variant& v)
{
    auto* glow = new GlowCard({.child = kitExtrasColumn({new KitLabel(kitExtrasPick(v, "Glow card", "بطاقة متوهجة"), TextRole::titleSmall),
                                                         kitExtrasText(kitExtrasPick(v, "The accent glow and the dots sit under the content.",
                                                                                     "التوهج والنقاط تحت المحتوى."))})});
    // The border colour is a literal, so it stays the same blue in the light and the dark theme.
    auto* bordered = new GlowCard({.child = kitExtrasText(kitExtrasPick(v, "With a border", "بإطار")), .borderColor = QColor(0x25, 0x63, 0xEB)});
    auto* raised = new NeumorphicContainer(
        kitExtrasColumn({new KitLabel(kitExtrasPick(v, "Raised surface", "سطح بارز"), TextRole::titleSmall),
                         kitExtrasText(kitExtrasPick(v, "Flat in the dark theme.", "مسطّح في الوضع الداكن."))}));
    // Works on the layout the container already has after construction. At its size of 240 by 130
    // below, margins of 22 leave 196 by 86 for the title and its line of text.
    raised->layout()->setContentsMargins(22, 22, 22, 22);
    auto* sheetLook = new DecorationContainer(kitExtrasText(kitExtrasPick(v, "  Sheet look: a strip of gradient on top",
                                                                          "  شكل اللوحة: شريط متدرج في الأعلى")));
    // One height for all four keeps the runs even when they wrap. Side by side they need 996:
    // widths of 260, 200, 240 and 260 with three gaps of 12.
    return kitExtrasRow({kitExtrasSized(glow, 260, 130), kitExtrasSized(bordered, 200, 130), kitExtrasSized(raised, 240, 130), kitExtrasSized(sheetLook, 260, 130)});
}

QWidget* rowsAndTilesSection(const Variant& v)
{
    // One lambda without captures serves all the callbacks below; a row left without it shows the
    // form that can't be tapped.
    auto noop = [] {};
    // The rows go from ordinary to awkward: a selected customer, then a title that must be cut
    // while its footnote may wrap, then file rows. The second file is 9000000 bytes against a
    // limit of 5242880, and isValid is set to false by hand to go with it; its name contains tags,
    // to show how such a name is drawn. The last file has a name and nothing else, which shows the
    // row without size or buttons.
    auto* rows = kitExtrasColumn(
        {new AppLineTile({.leading = new AppInitialsAvatar(kitExtrasPick(v, "Sara Al-Qahtani", "سارة القحطاني")),
                          .title = kitExtrasPick(v, "Sara Al-Qahtani", "سارة القحطاني"), .titleSuffix = QStringLiteral("#C-104"),
                          .subtitle = QStringLiteral("+966 50 000 0002"), .selected = true, .onTap = noop}),
         new AppLineTile({.leading = new AppIconTile({.icon = AppGlyphs::tag(), .tint = QColor(0xB2, 0x6A, 0x00)}),
                          .title = kitExtrasPick(v, "A title much too long for its row, which ends in an ellipsis instead of wrapping",
                                                 "عنوان أطول بكثير من السطر الذي يحتويه فينتهي بعلامة الحذف بدلًا من الالتفاف"),
                          .emphasis = kitExtrasPick(v, "Discount −10%", "خصم −10%"),
                          .footnote = kitExtrasPick(v, "A footnote long enough to wrap onto a second line when the row is narrow, "
                                              "as quiet notes sometimes are.",
                                                    "حاشية طويلة بما يكفي لتلتف إلى سطر ثانٍ عندما يكون السطر ضيقًا كما تكون الملاحظات أحيانًا."),
                          .trailing = new SarPrice({.amount = QStringLiteral("45.00"), .prefix = QStringLiteral("-")}),
                          .onTap = noop}),
         new AppFileTile({.name = QStringLiteral("invoice-2045.pdf"), .mime = QStringLiteral("application/pdf"),
                          .sizeBytes = 1280, .onReload = noop, .onDelete = noop}),
         new AppFileTile({.name = QStringLiteral("<b>photo</b>.jpg"), .mime = QStringLiteral("jpg"), .sizeBytes = 9000000,
                          .maxBytes = 5242880, .isValid = false, .onDelete = noop}),
         new AppFileTile({.name = QStringLiteral("stock.xlsx")})},
        2);
    // The value 2 picks its item by the value stored beside the label, so this one reads "Low
    // stock" and not the second entry. "All" carries an empty QVariant, standing for no choice;
    // the second dropdown sets no value and has that one item.
    auto* dropdowns = kitExtrasRow({kitExtrasSized(new AppLabeledDropdown({.label = kitExtrasPick(v, "Status", "الحالة"), .value = 2,
                                                                           .items = {{QVariant(), kitExtrasPick(v, "All", "الكل")},
                                                                                     {1, kitExtrasPick(v, "Open", "مفتوح")},
                                                                                     {2, kitExtrasPick(v, "Low stock", "مخزون منخفض")}}}),
                                                   220),
                                    kitExtrasSized(new AppLabeledDropdown({.label = kitExtrasPick(v, "Category", "الفئة"),
                                                                           .items = {{QVariant(), kitExtrasPick(v, "All", "الكل")}}}),
                                                   180)});
    return kitExtrasColumn({rows, dropdowns}, 12);
}

QWidget* smallPiecesSection(const Variant& v)
{
    // Shared by two tiles with the same glyph, so the outline is the one difference between them.
    const QColor green(0x15, 0x80, 0x3D);
    auto* searchTile = new AppIconTile({.icon = AppGlyphs::search(), .tint = QColor(0x25, 0x63, 0xEB), .size = 48,
                                        .iconSize = 24, .radius = 12, .onTap = [] {}});
    // The tile shows a glyph and no text, so a screen reader would have nothing to announce for
    // this tappable sample without a name set here.
    searchTile->setAccessibleName(kitExtrasPick(v, "Search", "بحث"));
    // The avatars take a name of several words, one of two words and one of spaces alone, the last
    // to show what is drawn when there are no initials to take.
    auto* tiles = kitExtrasRow({new AppIconTile({.icon = AppGlyphs::store()}),
                                new AppIconTile({.icon = AppGlyphs::checkCircle(), .tint = green}),
                                new AppIconTile({.icon = AppGlyphs::checkCircle(), .tint = green, .outlined = true}), searchTile,
                                new AppInitialsAvatar(kitExtrasPick(v, "North gate store", "متجر البوابة الشمالية")),
                                new AppInitialsAvatar(QStringLiteral("Omar Faris")), new AppInitialsAvatar(QStringLiteral("  ")),
                                new MaterialSpacer(), new TenantLogoLoader(40)},
                               Qt::AlignVCenter);
    // Each divider follows a line of text that names it. The indent of 40 is repeated in that text
    // in both languages, so the number and the words have to change together.
    auto* lines = kitExtrasColumn({kitExtrasText(kitExtrasPick(v, "Hairline", "خط رفيع")), AppDivider::hairline(),
                                   kitExtrasText(kitExtrasPick(v, "Standard, indented 40 at the start", "عادي، بإزاحة 40 من البداية")),
                                   AppDivider::standard({.indent = 40}), new VerticalSpacer(8)},
                                  6);
    return kitExtrasColumn({tiles, lines}, 12);
}

} // namespace zarvo::gallery
