// Widgets read their window's language when they show a text and again
// whenever it changes; none keeps the words it was built with.

#include "ui/dynamic_form/filter_fields.h"
#include "ui/dynamic_form/paginated_select_field.h"
#include "ui/widgets/adaptive_app_bar.h"
#include "ui/widgets/app_alert_popover.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_header.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/dialogs/progress_dialog/progress_dialog.h"
#include "ui/widgets/settings/app_settings_toggles.h"
#include "ui/widgets/app_bar/app_bars.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/app_icon_cards.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_page_header.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/app_skeleton.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/app_status_tabs.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/draggable_sheet_layout.h"
#include "ui/widgets/inputs/app_edit_modal.h"
#include "ui/widgets/inputs/app_keypad.h"
#include "ui/widgets/nav/app_bottom_bar.h"
#include "ui/widgets/app_persistent_sheet.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/buttons/app_menus.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/scanner/app_scanner_dock.h"
#include "ui/widgets/scanner/camera_error_actions.h"
#include "ui/widgets/table/app_data_table_card.h"
#include "ui/widgets/table/app_data_grid.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/app_otp_input.h"
#include "ui/widgets/inputs/identifier_input_field.h"
#include "ui/widgets/inputs/drop_down_custom.h"
#include "ui/widgets/inputs/glyph_button.h"
#include "ui/widgets/inputs/phone_field_view.h"
#include "ui/widgets/inputs/phone_number.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/onscreen_keyboard.h"
#include "ui/widgets/table/app_pagination.h"

#include "kit_fixture.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <functional>

namespace zarvo::test {
namespace {

// Takes everything from KitTest and adds no state, so what rows share lives in the test body. The
// one test walks a table of widgets, putting each in a window of one language, switching to the
// other and switching back, with the shown text compared at every step.
class KitLanguageTest : public KitTest {};

// Sets the locale on the scope found from the top window, so the widgets inside have to pick the
// change up from there. The event loop is drained before returning; otherwise a caller could read
// a text while work posted by the change was still waiting.
void switchTo(KitWindow& window, QLocale::Language language)
{
    LocaleScope::on(window.window.get())->setLocale(QLocale(language));
    drainEvents();
}

// Looks through the KitLabels below root, not at root itself, for one whose full text matches
// exactly. Visibility is judged relative to root, so a label hidden inside it doesn't count, while
// root's own hidden state makes no difference.
bool showsLabel(const QWidget* root, const QString& text)
{
    for (const KitLabel* label : root->findChildren<KitLabel*>()) {
        if (label->isVisibleTo(root) && label->fullText() == text) {
            return true;
        }
    }
    return false;
}

// A row's build step runs twice, once for a window that starts in English and once for one that
// starts in Arabic. Its reader is called three times per window, so a row yields six comparisons.
TEST_F(KitLanguageTest, EachWidgetsTextsFollowTheWindowBothWays)
{
    // One table entry. The build function returns a second function that reads the text, and that
    // reader must ask the widget afresh on every call. A string captured at build time would still
    // hold the first language after the switch.
    struct Row {
        // Goes into the failure messages alone, which is how a failed comparison in the shared
        // loop can be traced to its row.
        const char* widget;
        // Builds the widget into the window and returns what it shows now.
        std::function<std::function<QString()>(KitWindow&)> build;
        // The exact text expected in each language. Rows that read several texts join them with
        // '|', so "Delete|Delete" is an accessible name followed by a tooltip, and a missing part
        // shifts the whole string.
        QString english;
        QString arabic;
        // Rows may leave this out and get the wide window. Those that need a narrow one, such as
        // the compact app bar, end with QSize(400, 700).
        QSize window = {1000, 700};
    };
    // Declared before the table and the windows because a row captures it by reference and hands
    // its address to a field. It outlives every window made in the loop, and both builds of that
    // row share it.
    PhoneController controller;
    // A panel filled before it joins the window, showing `footer` under its one row.
    const auto footerRow = [](FilterOptionsPanel::Footer footer) {
        // The footer is captured by value because the returned function runs long after this
        // helper's call has ended.
        return [footer](KitWindow& w) {
            auto* panel = new FilterOptionsPanel(false, true, nullptr);
            panel->showRows({{QStringLiteral("x"), QString()}}, footer, false);
            w.add(panel);
            // The one option is item 0, so the footer is item 1. The item is looked up on every
            // read rather than kept, since a list refilled after a language change would leave a
            // kept pointer dangling.
            return std::function<QString()>([panel]() -> QString { return panel->list()->item(1)->text(); });
        };
    };
    // A field whose drop-down is open while the language changes; what its
    // panel shows (the message, else its first row).
    const auto openPanelOf = [](OptionsPanelField* field) {
        // Opening waits for the first read, which the loop makes after showing the window. Later
        // reads find the drop-down open and leave it so, which means they see what the open panel
        // did with the change.
        return std::function<QString()>([field]() -> QString {
            if (!field->isOpen()) {
                field->open();
                // Lets work started by opening, such as a fetch of the first page, finish before
                // the panel is read.
                drainEvents();
            }
            FilterOptionsPanel* panel = field->panel();
            if (!panel) {
                // Matches neither expected text, so a missing panel fails the row with a readable
                // message instead of a null dereference. The other bracketed texts in this table
                // serve the same end.
                return QStringLiteral("(no panel)");
            }
            // One reader serves both kinds of row: those that expect an option, such as "Cash",
            // and those that expect a message, such as "No results".
            return panel->showsList() ? panel->list()->item(0)->text() : panel->message();
        });
    };
    // A remote select whose source answers `page`, or fails when there is none.
    const auto remoteSelect = [openPanelOf](bool searchRequired, std::optional<RemoteOptionsPage> page) {
        // Copies everything it needs, and builds the options inside, because they are moved into
        // the field and the function runs once per window.
        return [=](KitWindow& w) {
            PaginatedSelectField::Options in;
            in.field.key = QStringLiteral("k");
            in.field.remote = DynamicFilterRemote{.url = QStringLiteral("/x"), .searchRequired = searchRequired};
            in.value = nullptr;
            in.onChanged = [](const std::optional<FilterValue>&) {};
            // A coroutine lambda reads its captures from the lambda object, not from the coroutine
            // frame. The stored fetcher therefore has to stay alive until its task is done with
            // the page.
            in.fetcher = [page](const DynamicFilterRemote&, int, const QString&) -> QCoro::Task<RemoteOptionsPage> {
                if (!page) {
                    // The exception travels through the task to whoever awaits it. Its text must
                    // not reach the user: the row with no page expects the kit's own "Something
                    // went wrong!" in the window's language.
                    throw std::runtime_error("unreachable");
                }
                co_return *page;
            };
            return openPanelOf(w.add(new PaginatedSelectField(std::move(in))));
        };
    };
    // Carries its label in both languages, so the field has to choose one by the window's
    // language. The local and the remote select rows share it, which holds both to the same two
    // texts.
    const auto cash = [] {
        DynamicFilterOption option;
        option.value = Json(1);
        option.labelEn = QStringLiteral("Cash");
        option.labelAr = QStringLiteral("نقدي");
        return option;
    };
    // A form dropdown labelled "Priority" whose loader finds nothing.
    const auto formDropdown = [](KitWindow& w) {
        // The label is a plain string with no Arabic form, so the rows expect "Priority" to stay
        // as it is while the words around it change, as in "Select Priority" and "اختر Priority".
        DropDownCustom<QString>::Args in;
        in.common.label = QStringLiteral("Priority");
        // One row calls validate() with nothing chosen and expects an error, so the field has to
        // be set up to check its value.
        in.common.validate = true;
        in.loader = []() -> QCoro::Task<QList<QString>> { co_return QList<QString>{}; };
        in.itemAsString = [](const QString& s) { return s; };
        return w.add(new DropDownCustom<QString>(std::move(in)));
    };
    // The header of a dialog open over the window, and the names of its
    // panel and barrier.
    const auto openModal = [](DialogOptions options) {
        // Holds its own copy of the options, so the same titles can open a dialog in both windows.
        return [options](KitWindow& w) {
            auto* content = new QWidget;
            content->setMinimumSize(420, 80);
            ModalRoute* route = AppModal::openDialog(w.window.get(), content, options);
            QWidget* panel = route->panel();
            QWidget* barrier = route->barrier();
            return std::function<QString()>([panel, barrier]() -> QString {
                // Searched for again on each read, so the row still works if the header is
                // replaced when the language changes.
                const auto* header = panel->findChild<AppModalHeader*>();
                if (!header) {
                    return QStringLiteral("(no header)");
                }
                QStringList said;
                // An accented title is a two-tone heading rather than a plain label. It adds two
                // parts, the whole title and its accented run, so "Terminal Details" is followed
                // by "Terminal".
                if (const auto* heading = qobject_cast<const AppTwoToneHeading*>(header->titleWidget())) {
                    said << heading->accessibleName() << heading->runs().accent;
                } else {
                    said << header->titleLabel()->text();
                }
                // The part is left out when there is no visible subtitle. That is why the plain
                // title gives four parts, "Invoice update|Close|Invoice update|Dismiss", and the
                // accented one with a subtitle gives six.
                if (const QLabel* subtitle = header->subtitleLabel(); subtitle && subtitle->isVisibleTo(header)) {
                    said << subtitle->text();
                }
                // The panel is expected to be named after the title, so the title comes up a
                // second time. Close button and barrier differ in English, "Close" and "Dismiss",
                // but share one word in Arabic.
                said << header->closeButton()->accessibleName() << panel->accessibleName() << barrier->accessibleName();
                return said.join(u'|');
            });
        };
    };
    // The name of the widget `make` builds, or of the part `part` finds in
    // it; with `withTip`, its tooltip too.
    const auto named = [](std::function<QWidget*()> make, std::function<QWidget*(QWidget*)> part = {},
                          bool withTip = false) {
        // Captures by value, and calls make once per window, so no widget is carried over from one
        // window to the next. The part is searched for on every read, not once at build time.
        return [=](KitWindow& w) {
            QWidget* built = w.add(make());
            return std::function<QString()>([=]() -> QString {
                // An empty part function means the built widget itself is the one whose name is
                // read.
                const QWidget* target = part ? part(built) : built;
                if (!target) {
                    return QStringLiteral("(none)");
                }
                // With the tooltip the two are joined, name first, so a row catches a button whose
                // name follows the language while its tooltip does not.
                return withTip ? target->accessibleName() + u'|' + target->toolTip() : target->accessibleName();
            });
        };
    };
    const auto onlyGlyphButton = [](QWidget* built) -> QWidget* {
        const auto buttons = built->findChildren<KitGlyphButton*>();
        // Gives null unless there is exactly one glyph button. A second one added to the widget
        // makes the row read "(none)" rather than quietly testing whichever comes first.
        return buttons.size() == 1 ? buttons.front() : nullptr;
    };
    // The names of a toggle's segments, which show glyphs only.
    const auto segmentNames = [](const QList<KitTapTarget*>& segments) {
        // Keeps the order of the segments, so two names swapped between segments fail the row as
        // well as a wrong word does.
        QStringList names;
        for (const KitTapTarget* segment : segments) {
            names << segment->accessibleName();
        }
        return names.join(u'|');
    };
    DialogOptions plainTitle;
    // Gives both wordings up front as two strings, in contrast to the callback used for the
    // accented title.
    plainTitle.setTitle(QStringLiteral("Invoice update"), QStringLiteral("تحديث الفواتير"));
    DialogOptions accentedTitle;
    // A callback instead of fixed strings: it gets a widget and picks the words by that widget's
    // language at the moment it is called. To follow a switch, the header has to call it again.
    accentedTitle.worded = [](const QWidget* context) {
        return isAr(context) ? ModalTitleWords{QStringLiteral("تفاصيل جهاز الدفع"), {}, QStringLiteral("تفاصيل"),
                                               QStringLiteral("فرع الرياض")}
                             : ModalTitleWords{QStringLiteral("Terminal Details"), {}, QStringLiteral("Terminal"),
                                               QStringLiteral("Riyadh branch")};
    };
    const QList<Row> rows = {
        {"modal header: a title worded in both languages", openModal(plainTitle),
         QStringLiteral("Invoice update|Close|Invoice update|Dismiss"),
         QStringLiteral("تحديث الفواتير|إغلاق|تحديث الفواتير|إغلاق")},
        {"modal header: an accented title and its subtitle", openModal(accentedTitle),
         QStringLiteral("Terminal Details|Terminal|Riyadh branch|Close|Terminal Details|Dismiss"),
         QStringLiteral("تفاصيل جهاز الدفع|تفاصيل|فرع الرياض|إغلاق|تفاصيل جهاز الدفع|إغلاق")},
        {"the loading modal's name",
         [](KitWindow& w) {
             QWidget* panel = ProgressDialog::showLoading(w.window.get())->panel();
             return std::function<QString()>([panel]() -> QString { return panel->accessibleName(); });
         },
         QStringLiteral("Loading"), QStringLiteral("جارٍ التحميل")},
        {"language toggle: its name",
         [](KitWindow& w) {
             auto* toggle = w.add(new AppLocaleToggle());
             return std::function<QString()>([toggle]() -> QString { return toggle->pill()->accessibleName(); });
         },
         QStringLiteral("Language"), QStringLiteral("اللغة")},
        {"theme toggle: its name and its segments'",
         [](KitWindow& w) {
             auto* toggle = w.add(new AppThemeToggle());
             return std::function<QString()>([toggle]() -> QString {
                 // Starts with the name of the pill itself and then adds its segments in order,
                 // which gives "Theme|Light|Dark".
                 QStringList names{toggle->pill()->accessibleName()};
                 for (const KitTapTarget* segment : toggle->pill()->segments()) {
                     names << segment->accessibleName();
                 }
                 return names.join(u'|');
             });
         },
         QStringLiteral("Theme|Light|Dark"), QStringLiteral("المظهر|فاتح|داكن")},
        {"phone field error",
         [&](KitWindow& w) {
             auto* field = w.add(new PhoneFieldView({&controller, {}}));
             // Set after the field is attached to the controller, and before validate(), so there
             // is a number to find fault with. The second window sets the same number on the same
             // controller again.
             controller.setNationalNumber(QStringLiteral("0112345678"));
             // Validation runs once, here. The reader asks for the shown error without validating
             // again, so the error already on screen has to change its words by itself.
             field->validate();
             return std::function<QString()>([field]() -> QString { return field->shownError(); });
         },
         QStringLiteral("Invalid mobile phone number"), QStringLiteral("رقم الجوال غير صالح")},
        {"phone field name",
         [](KitWindow& w) {
             auto* field = w.add(new PhoneFieldView({nullptr, {}}));
             return std::function<QString()>([field]() -> QString { return field->numberEdit()->accessibleName(); });
         },
         QStringLiteral("Phone number"), QStringLiteral("رقم الجوال")},
        {"pagination range",
         [](KitWindow& w) {
             auto* pagination = w.add(new AppPagination({.currentPage = 1, .from = 1, .to = 10, .hasNext = true}));
             return std::function<QString()>([pagination]() -> QString {
                 // What the row shows, not only what it would say.
                 const QString text = pagination->rangeText();
                 // A text that is computed but not on screen gets a prefix, so the comparison
                 // fails and the message still shows what the text would have been.
                 return showsLabel(pagination, text) ? text : QStringLiteral("(not shown) ") + text;
             });
         },
         QStringLiteral("Showing 1 to 10"), QStringLiteral("عرض 1 إلى 10")},
        {"paged list load-more footer",
         [](KitWindow& w) {
             // The callbacks paint nothing and give every row a height of 40. The list's own rows
             // don't matter here, as the row under test is the footer.
             auto* view = w.add(new AppPagedListView(
                 {[](QPainter*, const QStyleOptionViewItem&, const std::any&, int) {},
                  [](const std::any&, int, int) { return 40; }}));
             view->setOnLoadMore([] {});
             // Two rows of data put the footer at index 2, the last one in the view's model.
             view->pagedModel()->setRows({std::any(1), std::any(2)}, false);
             view->setPaging(false, true, true);
             return std::function<QString()>([view]() -> QString {
                 const QModelIndex footer = view->model()->index(view->model()->rowCount() - 1, 0);
                 // The footer is a model row and not a widget, so there is no accessibleName() to
                 // ask. Its words come from the model through Qt's accessible text role.
                 return footer.data(Qt::AccessibleTextRole).toString();
             });
         },
         QStringLiteral("Load more"), QStringLiteral("تحميل المزيد")},
        {"filter button",
         [](KitWindow& w) {
             auto* button = w.add(new AppFilterButton([] {}, 0));
             return std::function<QString()>([button]() -> QString { return button->text(); });
         },
         QStringLiteral("Filter"), QStringLiteral("تصفية")},
        {"columns menu: a column without a title",
         [](KitWindow& w) {
             auto* card = w.add(new AppDataTableCard({}));
             // The column has the key "name" and an empty title. The menu is expected to say
             // "(unnamed)" for it and not to fall back on the key.
             card->setInputs({.columns = {AppDataColumn::createTextColumn(QStringLiteral("name"), QString())},
                              .rows = {AppGridRow{{QStringLiteral("_id"), 1}, {QStringLiteral("name"), QStringLiteral("x")}}},
                              .gridKey = QStringLiteral("k")});
             return std::function<QString()>([card]() -> QString {
                 // The grid is not ready as soon as the inputs are set, so the reader waits for it
                 // to exist and to be loaded. If the wait gives up, the row fails with "(no
                 // grid)".
                 if (!waitUntil([card] { return card->grid() && card->grid()->isLoaded(); })) {
                     return QStringLiteral("(no grid)");
                 }
                 AnchoredMenu* menu = card->openColumnsMenu();
                 const QString name = menu ? menu->rows().front()->accessibleName() : QStringLiteral("(no menu)");
                 if (menu) {
                     // Closed after each read, so the next one opens the menu anew. This row
                     // therefore checks the words a menu opens with, not those of a menu left open
                     // during the switch.
                     menu->dismiss();
                 }
                 return name;
             });
         },
         QStringLiteral("(unnamed)"), QStringLiteral("(بدون اسم)")},
        {"scanner dock: the camera segment",
         [](KitWindow& w) {
             AppScannerDock::Inputs in;
             in.showSurfaceSwitch = true;
             in.onSurfaceChanged = [](ScannerInputSurface) {};
             auto* dock = w.add(new AppScannerDock(std::move(in)));
             return std::function<QString()>([dock]() -> QString { return dock->cameraSegment()->accessibleName(); });
         },
         QStringLiteral("Camera"), QStringLiteral("الكاميرا")},
        {"filter select: the chevron",
         [](KitWindow& w) {
             auto* field = w.add(new FilterSelectField({}));
             return std::function<QString()>([field]() -> QString {
                 const auto buttons = field->findChildren<KitGlyphButton*>();
                 // Requires exactly one glyph button, so that the name read can't belong to some
                 // other button in the field.
                 return buttons.size() == 1 ? buttons.front()->accessibleName() : QStringLiteral("(no chevron)");
             });
         },
         QStringLiteral("Show options"), QStringLiteral("عرض الخيارات")},
        {"camera error: retry",
         [](KitWindow& w) {
             CameraErrorActions::Inputs in;
             in.error = CameraFailure{CameraErrorCode::noCamera, QStringLiteral("none")};
             auto* actions = w.add(new CameraErrorActions(std::move(in)));
             return std::function<QString()>([actions]() -> QString { return actions->buttons().front()->text(); });
         },
         QStringLiteral("Re-try"), QStringLiteral("إعادة المحاولة")},
        {"filter options: the load-more row", footerRow(FilterOptionsPanel::Footer::loadMore), QStringLiteral("Load more"),
         QStringLiteral("تحميل المزيد")},
        {"filter options: the re-try row", footerRow(FilterOptionsPanel::Footer::retry), QStringLiteral("Re-try"),
         QStringLiteral("إعادة المحاولة")},
        {"filter options: the error's re-try link",
         [](KitWindow& w) {
             auto* panel = new FilterOptionsPanel(false, true, nullptr);
             // The message is a bare "!" because it is the caller's text and not under test. What
             // counts is the link beside it.
             panel->showMessage(QStringLiteral("!"), true);
             w.add(panel);
             return std::function<QString()>([panel]() -> QString {
                 // Compares two things at once: the name of the link and a visible label inside it
                 // with the same words. A link that renames itself but leaves its old label on
                 // screen reads "(not shown)".
                 return showsLabel(panel->retryButton(), panel->retryButton()->accessibleName())
                     ? panel->retryButton()->accessibleName()
                     : QStringLiteral("(not shown)");
             });
         },
         QStringLiteral("Re-try"), QStringLiteral("إعادة المحاولة")},
        {"filter select: no results in the open drop-down",
         [openPanelOf](KitWindow& w) { return openPanelOf(w.add(new FilterSelectField({}))); },
         QStringLiteral("No results"), QStringLiteral("لا توجد نتائج")},
        {"filter select: an option in the open drop-down",
         [openPanelOf, cash](KitWindow& w) {
             FilterSelectField::Options in;
             in.options = {cash()};
             return openPanelOf(w.add(new FilterSelectField(std::move(in))));
         },
         QStringLiteral("Cash"), QStringLiteral("نقدي")},
        {"remote select: type to search", remoteSelect(true, RemoteOptionsPage{}), QStringLiteral("Type to search"),
         QStringLiteral("اكتب للبحث")},
        {"remote select: no results", remoteSelect(false, RemoteOptionsPage{}), QStringLiteral("No results"),
         QStringLiteral("لا توجد نتائج")},
        {"remote select: a failed first page", remoteSelect(false, std::nullopt), QStringLiteral("Something went wrong!"),
         QStringLiteral("حدث خطأ ما !")},
        {"remote select: an option in the open drop-down",
         remoteSelect(false, RemoteOptionsPage{{cash()}, false}),
         QStringLiteral("Cash"), QStringLiteral("نقدي")},
        {"search bar: the clear button",
         [](KitWindow& w) {
             auto* bar = w.add(new AppSearchBar({}));
             return std::function<QString()>([bar]() -> QString {
                 return bar->clearButton()->accessibleName() + u'|' + bar->clearButton()->toolTip();
             });
         },
         QStringLiteral("Delete|Delete"), QStringLiteral("حذف|حذف")},
        {"verification code input",
         [](KitWindow& w) {
             auto* input = w.add(new AppOtpInput({.length = 4}));
             return std::function<QString()>([input]() -> QString { return input->accessibleName(); });
         },
         QStringLiteral("Verification code"), QStringLiteral("رمز التحقق")},
        {"persistent sheet: the close button",
         [](KitWindow& w) {
             AppPersistentSheetOptions o;
             o.title = QStringLiteral("x");
             auto* sheet = w.add(new AppPersistentSheet(std::move(o)));
             return std::function<QString()>([sheet]() -> QString {
                 return sheet->closeButton()->accessibleName() + u'|' + sheet->closeButton()->toolTip();
             });
         },
         QStringLiteral("Close|Close"), QStringLiteral("إغلاق|إغلاق")},
        {"on-screen keyboard: its bar's controls",
         [](KitWindow& w) {
             // The layout is "english" in both windows. The names of the bar's controls must
             // follow the window's language and not the layout being typed in.
             auto* keyboard = w.add(OnscreenKeyboard::preview(QStringLiteral("english")));
             return std::function<QString()>([keyboard]() -> QString {
                 QStringList names;
                 for (const QAbstractButton* control : keyboard->controls()) {
                     names << control->accessibleName();
                 }
                 return names.join(u'|');
             });
         },
         QStringLiteral("Smaller|Bigger|Move to top|Close"), QStringLiteral("أصغر|أكبر|نقل إلى الأعلى|إغلاق")},
        {"form dropdown: its name and its required error",
         [formDropdown](KitWindow& w) {
             auto* field = formDropdown(w);
             // Called once at build time, so the required error is already showing when the
             // language changes and has to be reworded in place.
             field->validate();
             return std::function<QString()>([field]() -> QString { return field->accessibleName() + u'|' + field->shownError(); });
         },
         QStringLiteral("Select Priority|Select Priority"), QStringLiteral("اختر Priority|اختر Priority")},
        {"form dropdown: the open menu's search hint and re-try",
         [formDropdown](KitWindow& w) {
             auto* field = formDropdown(w);
             return std::function<QString()>([field]() -> QString {
                 // Opened on the first read and left open, so the later reads look at the same
                 // open menu.
                 if (!field->isOpen()) {
                     field->open();
                     drainEvents();
                 }
                 DropDownMenu* menu = field->menu();
                 // Both texts are read straight from the menu's parts, whether or not they are
                 // visible at that moment. The re-try text can be checked although the loader
                 // returned an empty list instead of failing.
                 return menu ? menu->searchBar()->placeholderText() + u'|' + menu->retryButton()->text()
                             : QStringLiteral("(no menu)");
             });
         },
         QStringLiteral("Search…|Re-try"), QStringLiteral("بحث…|إعادة المحاولة")},
        {"compact app bar: the More button",
         [](KitWindow& w) {
             AdaptiveAppBarOptions in;
             in.title = QStringLiteral("x");
             in.compactSettings = true;
             in.showBack = false;
             auto* bar = w.add(new AdaptiveAppBar(std::move(in)));
             return std::function<QString()>([bar]() -> QString {
                 // Without a back button, search or filter, the only named one.
                 QStringList names;
                 // Collects every button that has a name, instead of stopping at the first. A
                 // second named button would add a part after a comma and fail the row.
                 for (const AppBarIconButton* button : bar->findChildren<AppBarIconButton*>()) {
                     if (!button->accessibleName().isEmpty()) {
                         names << button->accessibleName() + u'|' + button->toolTip();
                     }
                 }
                 return names.join(u',');
             });
         },
         QStringLiteral("Show menu|Show menu"), QStringLiteral("عرض القائمة|عرض القائمة"), QSize(400, 700)},
        {"sign-in identifier: the e-mail box",
         [](KitWindow& w) {
             auto* field = w.add(new IdentifierInputField({}));
             return std::function<QString()>([field]() -> QString {
                 // The name sits on the input as a whole and the placeholder on the line edit
                 // inside it, so two objects have to change together.
                 return field->emailInput()->accessibleName() + u'|' + field->emailInput()->lineEdit()->placeholderText();
             });
         },
         QStringLiteral("Email or Phone number|Enter your email or Phone number"),
         QStringLiteral("البريد الإلكتروني أو رقم الجوال|أدخل بريدك الإلكتروني أو رقم الجوال")},
        {"filter options: the search hint",
         [](KitWindow& w) {
             auto* panel = new FilterOptionsPanel(true, true, nullptr);
             w.add(panel);
             return std::function<QString()>([panel]() -> QString { return panel->searchBar()->placeholderText(); });
         },
         QStringLiteral("Search…"), QStringLiteral("بحث…")},
        {"spinner", named([] { return new AppSpinner({}); }), QStringLiteral("Loading"), QStringLiteral("جارٍ التحميل")},
        {"branded busy indicator", named([] { return new TenantLogoLoader(); }), QStringLiteral("Loading"),
         QStringLiteral("جارٍ التحميل")},
        {"skeleton: its unnamed wrap", named([] { return new SkeletonWrap(new QWidget); }), QStringLiteral("Loading"),
         QStringLiteral("جارٍ التحميل")},
        {"modal close button", named([] { return new AppModalCloseButton([] {}); }), QStringLiteral("Close"),
         QStringLiteral("إغلاق")},
        {"flash message: the close button",
         named([] { return new AppFlashMessage({.message = QStringLiteral("x"), .onClose = [] {}}); },
               [](QWidget* built) -> QWidget* { return static_cast<AppFlashMessage*>(built)->closeButton(); }),
         QStringLiteral("Close"), QStringLiteral("إغلاق")},
        {"detail header: the close button",
         named([] { return new AppDetailHeader({.title = QStringLiteral("x"), .onClose = [] {}}); }, onlyGlyphButton),
         QStringLiteral("Close"), QStringLiteral("إغلاق")},
        {"input: the clear button",
         named([] { return new AppInput({.showClearButton = true}); },
               [](QWidget* built) -> QWidget* { return static_cast<AppInput*>(built)->clearButton(); }, true),
         QStringLiteral("Delete|Delete"), QStringLiteral("حذف|حذف")},
        {"action menu without a tooltip", named([] { return new AppActionMenu({}, std::nullopt); }, {}, true),
         QStringLiteral("Show menu|Show menu"), QStringLiteral("عرض القائمة|عرض القائمة")},
        {"table card: its search box and columns button",
         [](KitWindow& w) {
             auto* card = w.add(new AppDataTableCard({}));
             return std::function<QString()>([card]() -> QString {
                 const QWidget* search = card->findChild<AppSearchBar*>();
                 return (search ? search->accessibleName() : QStringLiteral("(none)")) + u'|' +
                        card->columnsButton()->accessibleName() + u'|' + card->columnsButton()->toolTip();
             });
         },
         QStringLiteral("Search|Columns|Columns"), QStringLiteral("بحث|الأعمدة|الأعمدة")},
        {"draggable sheet: the strip's chevron",
         [](KitWindow& w) {
             auto* sheet = w.add(new DraggableSheetLayout({.draggableController = new DraggableSheetController(w.window.get()),
                                                           .staticContent = new QWidget}));
             // The sheet is never toggled, so the chevron keeps the name for its starting state,
             // "Expand", through all three reads.
             return std::function<QString()>([sheet]() -> QString { return sheet->toggleButton()->accessibleName(); });
         },
         QStringLiteral("Expand"), QStringLiteral("توسيع"), QSize(400, 700)},
        {"thumb card: the remove button",
         named([] { return new AppThumbCard({.title = QStringLiteral("x"), .onRemove = [] {}}); },
               [](QWidget* built) -> QWidget* { return static_cast<AppThumbCard*>(built)->removeButton(); }),
         QStringLiteral("Remove"), QStringLiteral("إزالة")},
        {"print action", named([] { return new PdfPrintAction(QStringLiteral("https://x/a.pdf"), nullptr); }, {}, true),
         QStringLiteral("Print|Print"), QStringLiteral("طباعة|طباعة")},
        {"pill toggle: glyph-only segments",
         [segmentNames](KitWindow& w) {
             // Holds an icon and no text, which leaves the toggle to make up a name. The fallback
             // counts from 1 by position: the segments with values 0 and 1 become "Option 1" and
             // "Option 2".
             PillContent sun{};
             sun.icon = BarGlyphs::sun();
             PillContent moon{};
             moon.icon = BarGlyphs::moon();
             auto* pill = w.add(new AppPillToggle<int>({.segments = {{0, sun}, {1, moon}}, .selected = 0,
                                                        .onChanged = [](const int&) {}}));
             return std::function<QString()>([pill, segmentNames]() -> QString { return segmentNames(pill->segments()); });
         },
         QStringLiteral("Option 1|Option 2"), QStringLiteral("الخيار 1|الخيار 2")},
        {"segmented toggle: glyph-only segments",
         [segmentNames](KitWindow& w) {
             AppSegmentedToggleBase::Item grid;
             grid.value = 0;
             grid.icon = BarGlyphs::grid();
             AppSegmentedToggleBase::Item list;
             list.value = 1;
             list.icon = BarGlyphs::menu();
             // Builds the untyped base directly, with plain integers as values. It is held to the
             // same numbered names as the pill toggle above.
             auto* toggle = w.add(new AppSegmentedToggleBase(0, {grid, list}, [](const QVariant&) {}, 8, 5));
             return std::function<QString()>([toggle, segmentNames]() -> QString { return segmentNames(toggle->segments()); });
         },
         QStringLiteral("Option 1|Option 2"), QStringLiteral("الخيار 1|الخيار 2")},
        {"keypad: an unnamed glyph-only key",
         [](KitWindow& w) {
             // One row with one key that has a glyph and no label. The pad is expected to name
             // such a key "Delete", even though the glyph passed here is the close one.
             auto* pad = w.add(new AppKeypad<int>({{{std::nullopt, AppGlyphs::close(), 0}}}, {}));
             return std::function<QString()>([pad]() -> QString { return pad->key(0, 0)->accessibleName(); });
         },
         QStringLiteral("Delete"), QStringLiteral("حذف")},
        {"bottom bar: an unnamed centre disc",
         named([] { return new AppBottomBar({{.icon = BarGlyphs::grid(), .label = QStringLiteral("x")}},
                                            AppBottomBarAction{BarGlyphs::plus(), [] {}}); },
               [](QWidget* built) -> QWidget* { return static_cast<AppBottomBar*>(built)->centerDisc(); }),
         QStringLiteral("Main action"), QStringLiteral("الإجراء الرئيسي"), QSize(400, 700)},
        {"filter text field: its name and hint",
         [](KitWindow& w) {
             DynamicFilterField number;
             number.key = QStringLiteral("n");
             // The name comes from these labels, which the field's definition supplies in both
             // languages. The placeholder, "Select", is not among them and comes from the field
             // itself.
             number.labels = {{"en", "Order number"}, {"ar", "رقم الطلب"}};
             auto* field = w.add(new FilterTextField(number, std::nullopt, [](const std::optional<QString>&) {}));
             return std::function<QString()>([field]() -> QString {
                 return field->input()->accessibleName() + u'|' + field->input()->placeholderText();
             });
         },
         QStringLiteral("Order number|Select"), QStringLiteral("رقم الطلب|اختر")},
        {"status tabs: their skeletons while loading",
         named([] { return new AppStatusTabs({}, QString(), [](const QString&) {}, true); },
               [](QWidget* built) -> QWidget* { return static_cast<AppStatusTabs*>(built)->skeletons(); }),
         QStringLiteral("Loading tabs"), QStringLiteral("جارٍ تحميل التبويبات")},
        {"alert popover: the open card's close button",
         [](KitWindow& w) {
             auto* popover = w.add(new AppAlertPopover({.message = QStringLiteral("x")}));
             return std::function<QString()>([popover]() -> QString {
                 // Opens the card on the first read and leaves it open, so the close button is
                 // checked while the card stays up during the switch.
                 if (!popover->isOpen()) {
                     popover->open();
                     drainEvents();
                 }
                 // Found by object name inside the callout. If that name changes in the widget,
                 // this row reads "(none)" until the string here is changed too.
                 const auto* close = popover->callout()->findChild<QWidget*>(QStringLiteral("AppAlertPopoverClose"));
                 return close ? close->accessibleName() : QStringLiteral("(none)");
             });
         },
         QStringLiteral("Close"), QStringLiteral("إغلاق")},
        {"edit frame: the send button",
         [](KitWindow& w) {
             auto* frame = new EditFrame;
             // Switched on before the frame joins the window, so the button is made without the
             // window's language at hand and has to take it up on joining. The task is never run,
             // as nothing presses the button.
             frame->useSendButton([]() -> QCoro::Task<SaveOutcome> { co_return SaveOutcome{}; });
             w.add(frame);
             return std::function<QString()>([frame]() -> QString {
                 return frame->sendButton()->text() + u'|' + frame->sendButton()->accessibleName();
             });
         },
         QStringLiteral("Send|Send"), QStringLiteral("إرسال|إرسال")},
    };
    // Each widget is filled before it joins the window, as pages build them.
    for (const bool arabicFirst : {false, true}) {
        // Running both directions matters: a widget that falls back to English would pass its
        // first read in an English window, and shows itself in one that starts in Arabic.
        const QLocale::Language first = arabicFirst ? QLocale::Arabic : QLocale::English;
        const QLocale::Language other = arabicFirst ? QLocale::English : QLocale::Arabic;
        for (const Row& row : rows) {
            // A fresh window for every row and direction, so an open menu, a dialog or a switched
            // language can't leak into the next row.
            KitWindow window(arabicFirst, false, row.window);
            // Comes before show(), so a reader that has to open something does it on its first
            // call, once the window is up.
            const std::function<QString()> shown = row.build(window);
            window.show();
            const auto wordsIn = [&row](QLocale::Language language) {
                return language == QLocale::Arabic ? row.arabic : row.english;
            };
            // Read before any switch, to prove that the widget took the starting language from the
            // window it joined. The checks are EXPECT and not ASSERT, so one failing row doesn't
            // hide the results of the rest.
            EXPECT_EQ(shown(), wordsIn(first)) << row.widget << (arabicFirst ? " in an Arabic window" : "");
            switchTo(window, other);
            // Catches a widget that keeps the words it was built or first shown with: it passes
            // the read above and fails here.
            EXPECT_EQ(shown(), wordsIn(other)) << row.widget << " after the switch from " << QLocale::languageToString(first).toStdString();
            switchTo(window, first);
            // Catches a widget that follows the first change and then stops listening, or one that
            // changed its text in a way it can't undo.
            EXPECT_EQ(shown(), wordsIn(first)) << row.widget << " after the switch back to " << QLocale::languageToString(first).toStdString();
        }
    }
}

} // namespace
} // namespace zarvo::test
