/*
 * Draws the customer list with its search and add controls, and turns the bloc's state into one of
 * four views. Search text goes to the shared PosCustomersBloc; its stateChanged signal leads back
 * to render, which refills the model and chooses the page of the stack. The delegate then paints
 * each card straight from the model's entity. Window width decides between the toolbar's controls
 * and the scaffold's compact ones, and the list's extra scroll room follows that choice. Both add
 * buttons open the same modal, whose values end in submitNewCustomer. Without a bloc the page
 * still works: it shows the empty view, and submits answer with an error text.
 */
#include "features/till_catalog/view/customers_page.h"

#include "core/error/failure.h"
#include "core/helpers/async.h"
#include "core/state/guarded_by.h"
#include "features/till_catalog/domain/customer_phone.h"
#include "features/till_catalog/view/catalogue_texts.h"
#include "core/error/bilingual_text.h"
#include "core/helpers/money/halalas.h"
#include "ui/extensions/context_extension.h"
#include "features/till_catalog/view/customer_form.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/contact_glyphs.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/common/text_helpers.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace zarvo {

namespace {

// Compared with the window's width by a strict less-than: 919 is compact, 920 is wide.
constexpr double kCompactBelow = 920;
// Under the floating add button: the page's inset below it and a gap above it.
constexpr int kFabClearance = 16 + 8;

// The customers' cards. In a compact window the add button floats over the
// list's bottom end, where each card shows its phone number: the list
// scrolls on past its last card by the button's room, so the last number can
// always be brought clear of the button.
class CustomersListView : public QListView {
public:
    using QListView::QListView;
    // The scroll range depends on this value, so a change recomputes it at once instead of waiting
    // for the next layout. An unchanged value costs nothing.
    void setEndRoom(int room)
    {
        if (room != m_endRoom) {
            m_endRoom = room;
            updateGeometries();
        }
    }

protected:
    void updateGeometries() override
    {
        // The base class sets the range from the contents alone, so it must run first; the other
        // way round it would overwrite the longer range.
        QListView::updateGeometries();
        if (m_endRoom > 0 && model() && model()->rowCount() > 0) {
            // Ten cards of 76 pixels with 80 of room in a 600 pixel viewport scroll to 760 + 80 -
            // 600 = 240, not 160. When cards and room fit together the sum is negative, and max
            // keeps the range at zero.
            verticalScrollBar()->setRange(0, std::max(0, contentsSize().height() + m_endRoom - viewport()->height()));
        }
    }

private:
    int m_endRoom = 0;
};

// Adds a plus to a copy of the person glyph: a vertical stroke from (19, 8) to (19, 14) and a
// horizontal one from (16, 11) to (22, 11), crossing at (19, 11).
StrokeIcon personPlus()
{
    StrokeIcon icon = BarGlyphs::person();
    icon.name = QStringLiteral("personPlus");
    QPainterPath plus;
    plus.moveTo(19, 8);
    plus.lineTo(19, 14);
    plus.moveTo(16, 11);
    plus.lineTo(22, 11);
    StrokePath added;
    added.path = plus;
    icon.paths.append(added);
    return icon;
}

} // namespace

// ---- model and card ----

void CustomersModel::setCustomers(const PosCustomerList& customers)
{
    // render passes the list on every state change, even when only the searching flag moved.
    // Skipping equal lists spares the view a full reset and a new layout.
    if (customers == m_customers) {
        return;
    }
    beginResetModel();
    m_customers = customers;
    endResetModel();
}

// A flat list: rows have no children, so a valid parent gets zero, as Qt's models require.
int CustomersModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_customers.size()); }

// CustomerCard does not paint from these roles; it reads the entity itself. The text here is what
// accessibility tools and other users of the model get, so a change to what the card shows must be
// made in both places.
QVariant CustomersModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const PosCustomerEntity& customer = m_customers[size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        return QString(customer.fullName + QStringLiteral(", ") + phoneText(formatPosPhoneForDisplay(customer.phoneNumber)));
    }
    return {};
}

QSize CustomerCard::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // As wide as the list's viewport: the option's rectangle is not the
    // row's here, and a wider row would scroll sideways.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // A row is 64 + 12 = 76 pixels high. The gap belongs to the row, and paint leaves it blank.
    return {view ? view->viewport()->width() : option.rect.width(), kHeight + kGap};
}

// Lays the card out by hand, mirrored for right-to-left: avatar at the start, phone at the end,
// name and e-mail in the width left between. The phone is measured before the text, since its
// width sets how much room they have.
void CustomerCard::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast needs a CustomersModel set directly on the view; with a proxy model between them
    // the rows would stay blank.
    const auto* model = qobject_cast<const CustomersModel*>(index.model());
    if (!model) {
        return;
    }
    const PosCustomerEntity& customer = model->customer(index.row());
    const QWidget* view = option.widget;
    const ColorScheme scheme = colorScheme(view);
    const TextTheme texts = textTheme(view);
    const bool rtl = option.direction == Qt::RightToLeft;
    // The half pixel centres the 1 pixel outline on whole pixels, so it stays sharp. In a row at y
    // 0, 76 high, the box runs from 0.5 to 63.5 and the gap lies below it.
    const QRectF box = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -kGap - 0.5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(box, 12, 12);
    painter->fillPath(tile, scheme.surfaceContainerLowestOr());
    painter->setPen(QPen(scheme.outlineVariant, 1));
    painter->drawPath(tile);

    const double avatar = 40;
    const double pad = 12;
    const QRectF circle(rtl ? box.right() - pad - avatar : box.left() + pad, box.center().y() - avatar / 2, avatar, avatar);
    painter->setPen(Qt::NoPen);
    painter->setBrush(withAlpha(scheme.primary, 0.12));
    painter->drawEllipse(circle);
    paintStrokeIcon(*painter, circle.adjusted(10, 10, -10, -10), BarGlyphs::person(), scheme.primary, 1.8);

    // The phone at the end reads left to right in both languages.
    const QString phone = phoneText(formatPosPhoneForDisplay(customer.phoneNumber));
    const QFont phoneFont = texts.labelLarge().withWeight(600).font();
    const double phoneWidth = QFontMetrics(phoneFont).horizontalAdvance(phone) + 2;
    // The box is only two pixels wider than the measured number, so alignment inside it hardly
    // matters; the box itself is what moves between the sides.
    const QRectF phoneBox(rtl ? box.left() + pad : box.right() - pad - phoneWidth, box.top(), phoneWidth, box.height());
    painter->setFont(phoneFont);
    painter->setPen(scheme.primary);
    painter->drawText(phoneBox, Qt::AlignVCenter | Qt::AlignLeft, phone);

    const double textStart = pad + avatar + 12;
    // With a row 400 wide and a phone box of 100, left-to-right text runs from 64.5 to 275.5 and
    // right-to-left text from 124.5 to 335.5: 211 pixels both ways, 12 clear of the avatar and the
    // phone.
    const QRectF text = rtl ? QRectF(phoneBox.right() + 12, box.top() + 10, box.right() - textStart - phoneBox.right() - 12, box.height() - 20)
                            : QRectF(box.left() + textStart, box.top() + 10, phoneBox.left() - 12 - box.left() - textStart, box.height() - 20);
    // Absolute: the painter takes the application's direction and would
    // mirror a bare AlignRight back against the phone at the end.
    const Qt::Alignment start = startAlignment(rtl);
    // An e-mail of spaces only counts as none, and the name is then centred over the full height.
    const QString email = customer.email.value_or(QString()).trimmed();
    const QFont nameFont = texts.titleSmall().withWeight(600).font();
    painter->setFont(nameFont);
    painter->setPen(scheme.onSurface);
    // With an e-mail, the name sits at the bottom of the upper half and the e-mail starts two
    // pixels below the middle, so the pair stays together around the centre line.
    const QRectF nameBox = email.isEmpty() ? text : QRectF(text.left(), text.top(), text.width(), text.height() / 2);
    painter->drawText(nameBox, start | (email.isEmpty() ? Qt::AlignVCenter : Qt::AlignBottom),
                      QFontMetrics(nameFont).elidedText(customer.fullName, Qt::ElideRight, int(text.width())));
    if (!email.isEmpty()) {
        const QFont font = texts.bodySmall().font();
        painter->setFont(font);
        painter->setPen(scheme.onSurfaceVariantOr());
        painter->drawText(QRectF(text.left(), text.center().y() + 2, text.width(), text.height() / 2), start | Qt::AlignTop,
                          QFontMetrics(font).elidedText(email, Qt::ElideRight, int(text.width())));
    }
    painter->restore();
}

// ---- page ----

CustomersPage::CustomersPage(TillCatalogServices services, std::optional<QString> prefill, std::function<void()> onBack,
                             QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_onBack(std::move(onBack))
{
    setObjectName(QStringLiteral("customersPage"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_toolbar = new QWidget(body);
    m_toolbarRow = new QHBoxLayout(m_toolbar);
    m_toolbarRow->setContentsMargins(0, 0, 0, 0);
    m_search = new AppSearchBar({.label = textIn(this, CatalogueTexts::search()),
                                 .hint = textIn(this, CatalogueTexts::search()),
                                 .onChanged = [this](const QString& text) { onSearchChanged(text); },
                                 .onSubmitted = [this](const QString& text) { onSearchChanged(text); },
                                 .onCleared = [this] { onSearchChanged(QString()); },
                                 .maxWidth = 420.0},
                                m_toolbar);
    m_search->setObjectName(QStringLiteral("customersSearch"));
    m_toolbarRow->addWidget(m_search, 1);
    m_toolbarRow->addStretch(1);
    m_add = new AppActionButton({.label = textIn(this, CatalogueTexts::addCustomer()), .icon = personPlus(),
                                 .onTap = [this] { openAddCustomer(); }},
                                m_toolbar);
    m_add->setObjectName(QStringLiteral("customersAdd"));
    m_toolbarRow->addWidget(m_add);
    column->addWidget(m_toolbar);

    m_stack = new QStackedWidget(body);
    auto* listSide = new QWidget(m_stack);
    auto* listColumn = new QVBoxLayout(listSide);
    listColumn->setContentsMargins(0, 0, 0, 0);
    m_model = new CustomersModel(this);
    // Kept in a QListView pointer; placeToolbar casts it back to CustomersListView, so no other
    // view type may be put here.
    m_list = new CustomersListView(listSide);
    useKitScrollBars(m_list);
    m_list->setObjectName(QStringLiteral("customersList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new CustomerCard(m_list));
    // Lets the view measure one row instead of all. This holds because sizeHint gives every row
    // the same size.
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lays the rows out again on a resize, so that sizeHint's viewport width is taken up.
    m_list->setResizeMode(QListView::Adjust);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAttribute(Qt::WA_TranslucentBackground);
    m_list->setAccessibleName(textIn(this, CatalogueTexts::allCustomers()));
    listColumn->addWidget(m_list, 1);
    m_more = new AppSpinner(AppSpinner::Args{.size = 18}, listSide);
    listColumn->addWidget(m_more, 0, Qt::AlignHCenter);
    // Must stay the first page added: render selects the list by index 0, the other pages by
    // pointer.
    m_stack->addWidget(listSide);
    m_spinner = new AppSpinner(AppSpinner::Args{.size = 28}, m_stack);
    m_stack->addWidget(m_spinner);
    m_loading = new QWidget(m_stack);
    {
        auto* center = new QVBoxLayout(m_loading);
        center->addStretch(1);
        center->addWidget(new AppSpinner(AppSpinner::Args{.size = 28}, m_loading), 0, Qt::AlignHCenter);
        center->addWidget(new KitLabel(textIn(this, CatalogueTexts::loading()), TextRole::bodyMedium, {}, m_loading), 0,
                          Qt::AlignHCenter);
        center->addStretch(1);
    }
    m_stack->addWidget(m_loading);
    m_empty = new AppFeedbackState({.message = textIn(this, CatalogueTexts::noCustomersFound()),
                                    .lottie = QStringLiteral("assets/icons/motif/avatar.json")},
                                   m_stack);
    m_stack->addWidget(m_empty);
    column->addWidget(m_stack, 1);

    AdaptivePageParams params;
    params.title = textIn(this, CatalogueTexts::allCustomers());
    params.wideTitle = true;
    params.showLogo = false;
    params.showSearch = true;
    params.onSearch = [this](const QString& text) { onSearchChanged(text); };
    params.onBack = [this] {
        if (m_onBack) {
            m_onBack();
        }
    };
    params.resizeToAvoidBottomInset = false;
    auto* fab = new AppFab(personPlus(), [this] { openAddCustomer(); }, textIn(this, CatalogueTexts::addCustomer()));
    fab->setObjectName(QStringLiteral("customersFab"));
    m_fab = fab;
    params.compactFloatingActionButton = fab;
    params.child = body;
    m_scaffold = AppPageScaffold::adaptive(this, std::move(params));
    root->addWidget(m_scaffold);

    // Subscribed only now, because render touches the stack, the model and the search bar built
    // above.
    if (m_services.customers) {
        connect(m_services.customers.get(), &BlocBase::stateChanged, this, &CustomersPage::render);
    }
    if (m_services.bootstrapPhase) {
        m_phase = m_services.bootstrapPhase();
        if (m_phase) {
            m_phase->listen(this, [this](const QString& phase) {
                // Only this phase counts as running, and render is called only when the answer
                // flips, not for each phase text.
                const bool running = phase == QLatin1String("in_progress");
                if (running != m_bootstrapping) {
                    m_bootstrapping = running;
                    render();
                }
            });
        }
    }
    // A query handed over from the command palette is searched at once.
    if (prefill && !prefill->trimmed().isEmpty() && m_services.customers) {
        const QSignalBlocker quiet(m_search);
        // The callback is taken off while the text is set, so filling the bar does not also start
        // a debounced search beside the direct one below.
        m_search->setOnChanged({});
        m_search->setText(*prefill);
        m_search->setOnChanged([this](const QString& text) { onSearchChanged(text); });
        m_services.customers->add(PosCustomersEvents::Searched{*prefill});
    }
    placeToolbar();
    render();
}

CustomersPage::~CustomersPage()
{
    // The bloc is shared and can outlive the page. Cutting the connection here keeps a state
    // change from reaching render while the page's members and children are being torn down.
    if (m_services.customers) {
        disconnect(m_services.customers.get(), nullptr, this, nullptr);
    }
}

bool CustomersPage::isCompact() const { return window()->width() < kCompactBelow; }

QWidget* CustomersPage::floatingAddButton() const { return m_fab; }

void CustomersPage::placeToolbar()
{
    const bool wide = !isCompact();
    m_toolbarWide = wide;
    m_search->setVisible(wide);
    m_add->setVisible(wide);
    m_toolbar->setVisible(wide);
    // A button 56 high gives 56 + 24 = 80 pixels of room. In the wide layout, or once the button
    // is gone, there is none.
    static_cast<CustomersListView*>(m_list)->setEndRoom(wide || !m_fab ? 0 : m_fab->sizeHint().height() + kFabClearance);
}

void CustomersPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The two flags are opposites, so being equal means the mode has changed. Going from 1000 to
    // 900 wide, m_toolbarWide is still true and isCompact has become true, so the toolbar is
    // placed again.
    if (m_toolbarWide == isCompact()) {
        placeToolbar();
    }
}

void CustomersPage::onSearchChanged(const QString& text)
{
    if (m_services.customers) {
        m_services.customers->searchDebounced(text.trimmed());
    }
}

// Read from the stack instead of a stored value, so it cannot disagree with what render last
// chose.
CustomersPage::Shown CustomersPage::shown() const
{
    QWidget* current = m_stack->currentWidget();
    if (current == m_spinner) {
        return Shown::spinner;
    }
    if (current == m_loading) {
        return Shown::loading;
    }
    if (current == m_empty) {
        return Shown::empty;
    }
    return Shown::list;
}

// render leaves m_more untouched when the list is empty, so its flag can be left over from
// earlier; the check for the list page rules that out.
bool CustomersPage::showsMoreSpinner() const { return shown() == Shown::list && !m_more->isHidden(); }

void CustomersPage::render()
{
    if (!m_services.customers) {
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    const PosCustomersState& state = m_services.customers->state();
    // Done before the page is chosen, so an empty result also clears the old rows from the hidden
    // list.
    m_model->setCustomers(state.customers);
    if (state.customers.empty()) {
        // A running search wins over the bootstrap message, and that message needs an empty
        // m_search. With text there and no search running, no rows means the empty view, even
        // during the bootstrap.
        if (state.isSearching()) {
            m_stack->setCurrentWidget(m_spinner);
        } else if (m_bootstrapping && m_search->text().trimmed().isEmpty()) {
            m_stack->setCurrentWidget(m_loading);
        } else {
            m_stack->setCurrentWidget(m_empty);
        }
        return;
    }
    m_stack->setCurrentIndex(0);
    m_more->setVisible(state.isSearching());
}

void CustomersPage::openAddCustomer()
{
    // The modal's callback can run after the page is gone, so it holds a guarded pointer and not
    // `this`.
    const QPointer<CustomersPage> self(this);
    fireAndForget(PosAddCustomerModal(this, [self](QString phone, QString first, QString last, QString email) {
        if (!self) {
            // The callback must return a task even without a page, so this one ends at once with
            // no error text. The inner lambda captures nothing, so the task does not depend on the
            // short-lived closure.
            return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }();
        }
        return self->submitNewCustomer(std::move(phone), std::move(first), std::move(last), std::move(email));
    }));
}

// Answers nullopt on success, otherwise the text of the error. The strings are taken by value
// because the coroutine needs its own copies across the wait.
QCoro::Task<std::optional<QString>> CustomersPage::submitNewCustomer(QString phone, QString firstName, QString lastName,
                                                                     QString email)
{
    // A local owner keeps the bloc alive while the creation is awaited.
    const std::shared_ptr<PosCustomersBloc> customers = m_services.customers;
    if (!customers) {
        co_return textIn(this, somethingWentWrongText());
    }
    // Duplicates are looked for among every customer the device knows, not
    // only those a search left on screen.
    if (customerWithPhoneKey(customers->fullList(), normalizePhoneKey(phone))) {
        co_return textIn(this, CatalogueTexts::customerExists());
    }
    const std::optional<PosCustomerCreationOutcome> outcome = co_await guardedBy(
        this, customers->create(phone, firstName, lastName,
                                email.isEmpty() ? std::nullopt : std::optional<QString>(email), kCreateGuard));
    // The order of the checks matters: an empty outcome has neither failure nor result to read,
    // and the result is read only once a failure is ruled out.
    if (!outcome) {
        co_return textIn(this, somethingWentWrongText());
    }
    if (outcome->failure) {
        co_return outcome->failure->of(zarvo::locale(this));
    }
    // No failure, yet nothing created: answered with the same text as a duplicate found on the
    // device.
    if (!outcome->result->created) {
        co_return textIn(this, CatalogueTexts::customerExists());
    }
    AppFlash::show(this, {.status = AppFlashStatus::success, .title = textIn(this, CatalogueTexts::customerCreated())});
    co_return std::nullopt;
}

} // namespace zarvo
