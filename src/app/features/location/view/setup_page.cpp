/*
 * Runs the wizard that binds a device to a tenant and location, as a first setup or as a rebind
 * inside the settings. Taps and typing become events on the binding or moves of the flow
 * controller; both report changes back, and those are gathered into one queued rebuild(). That
 * first tries to refresh the view in place, and makes the widget tree anew when the view, width
 * class, language or success has changed. The name and search inputs outlive each tree, so they
 * are moved out before it is deleted. Location cards are placed by hand, and a change of view
 * slides between still pictures.
 */
#include "features/location/view/setup_page.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/auth/admin_elevation.h"
#include "core/auth/sign_in_access.h"
#include "core/helpers/outside_text.h"
#include "features/admin/domain/admin_gate.h"
#include "core/routing/app_route.h"
#include "features/location/application/location_binding_holder.h"
#include "features/location/domain/open_till_session.h"
#include "features/location/view/setup_flow.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/dynamic_theme.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/app_bars.h"
#include "ui/widgets/app_cards.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_icon_cards.h"
#include "ui/widgets/app_images.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/app_bar/wrap_layout.h"
#include "ui/widgets/app_success_sheet.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/footer/app_wide_footer.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/kit_still_transition.h"
#include "ui/widgets/stepper/app_stepper.h"
#include "ui/widgets/zarvo_banner.h"
#include "core/helpers/async.h"
#include "core/state/guarded_by.h"
#include "features/authenticate/domain/authenticate_routes.h"
#include "features/landing/domain/landing_routes.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace zarvo {

namespace {
// Compared with the device width in wide(): 919 gives the narrow page with the stepper above the
// step, 920 the wide one with the rail beside it. Card sizes and margins follow the same split, so
// crossing it takes a full rebuild, which resizeEvent() asks for.
constexpr int kWideFrom = 920;

StrokeIcon stepIcon(SetupStepId step)
{
    switch (step) {
    case SetupStepId::tenant:
        return {QStringLiteral("setup-tenant"), {}, {QStringLiteral("M4 21V5l8-3 8 3v16"), QStringLiteral("M2 21h20"),
                                                      QStringLiteral("M9 9h2M13 9h2M9 13h2M13 13h2"),
                                                      QStringLiteral("M10 21v-4h4v4")}};
    case SetupStepId::userType:
        return {QStringLiteral("setup-type"), {}, {QStringLiteral("M12 9a3 3 0 1 0 0 6a3 3 0 1 0 0-6z"),
                                                    QStringLiteral("M20 12a8 8 0 0 0-14-5.3M4 12a8 8 0 0 0 14 5.3"),
                                                    QStringLiteral("M6 3v4h4M18 21v-4h-4")}};
    case SetupStepId::location:
        return {QStringLiteral("setup-location"), {}, {QStringLiteral("M12 17s-5-4.5-5-8.5a5 5 0 0 1 10 0c0 4-5 8.5-5 8.5z"),
                                                        QStringLiteral("M12 7a1.5 1.5 0 1 0 0 3a1.5 1.5 0 1 0 0-3z"),
                                                        QStringLiteral("M5 19.5c0 1.1 3.1 2 7 2s7-.9 7-2")}};
    case SetupStepId::device:
        return {QStringLiteral("setup-device"), {}, {QStringLiteral("M2 4h13v10H2z"), QStringLiteral("M6 18h5M8.5 14v4"),
                                                      QStringLiteral("M17 8h5v13h-5z"), QStringLiteral("M19 18h1")}};
    }
    // Reached by a value outside the four enumerators, which a cast from int such as the one in
    // railItems() could produce; the icon is then empty.
    return {};
}

// Two people (a shared device) and a group of three (a shared location).
StrokeIcon twoPeopleIcon()
{
    return {QStringLiteral("setup-two-people"), {}, {QStringLiteral("M9 11a3.5 3.5 0 1 0 0-7a3.5 3.5 0 1 0 0 7z"),
                                                      QStringLiteral("M2.5 20a6.5 6.5 0 0 1 13 0"),
                                                      QStringLiteral("M16 4.3a3.5 3.5 0 0 1 0 6.4"),
                                                      QStringLiteral("M18 14a6.5 6.5 0 0 1 3.5 6")}};
}

StrokeIcon groupIcon()
{
    return {QStringLiteral("setup-group"), {}, {QStringLiteral("M12 10a3 3 0 1 0 0-6a3 3 0 1 0 0 6z"),
                                                QStringLiteral("M6.5 20a5.5 5.5 0 0 1 11 0"),
                                                QStringLiteral("M5 11a2.2 2.2 0 1 0 0-4.4a2.2 2.2 0 1 0 0 4.4z"),
                                                QStringLiteral("M19 11a2.2 2.2 0 1 0 0-4.4a2.2 2.2 0 1 0 0 4.4z"),
                                                QStringLiteral("M1.5 18a4 4 0 0 1 4.5-4.3M22.5 18a4 4 0 0 0-4.5-4.3")}};
}

// A registered device's name as a chip: a light primary tint, or the error
// colours while it is the name being typed.
class DeviceChip final : public QWidget {
public:
    explicit DeviceChip(KitLabel* label)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 6, 12, 6);
        row->addWidget(label);
        // Maximum keeps the chip from growing past the width its label asks for, so the wrapping
        // layout can set several side by side; Fixed holds its height.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }
    void setClash(bool clash)
    {
        // Only the background is drawn from this flag. The label's ink belongs to the label, so
        // whoever calls this must recolour the text as well, as showClashes() does.
        m_clash = clash;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const ColorScheme& scheme = colorScheme(this);
        painter.setBrush(m_clash ? scheme.errorContainerOr() : withAlpha(scheme.primary, 0.08));
        // The half-pixel inset keeps the antialiased edge inside the widget, and a radius of half
        // the height makes the ends full half circles whatever the text size.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }

private:
    bool m_clash = false;
};

QString stepTitle(const QWidget* context, SetupStepId step)
{
    switch (step) {
    case SetupStepId::tenant: return bilingualText(context, "Select tenant", "اختر الشركة");
    case SetupStepId::userType: return bilingualText(context, "Choose Setup Type", "اختر طريقة الإعداد");
    case SetupStepId::location: return bilingualText(context, "Pick a location", "اختر الموقع");
    case SetupStepId::device: return bilingualText(context, "Name this device", "تسمية هذا الجهاز");
    }
    return {};
}

QString personalDeviceText(const QWidget* context)
{
    return bilingualText(
        context,
        "This device is now a personal device, so the current session is no longer valid. Reset the app to sign out, then sign in again to continue.",
        "أصبح هذا الجهاز الآن جهازًا شخصيًا، ولم تعد الجلسة الحالية صالحة. أعد تعيين التطبيق لتسجيل الخروج، ثم سجّل الدخول مرة أخرى للمتابعة.");
}

QString duplicateText(const QWidget* context)
{
    return bilingualText(context,
                         "A device with this name is already registered at this location. Please choose a different name.",
                         "يوجد جهاز بهذا الاسم مسجّل في هذا الموقع. الرجاء اختيار اسم مختلف.");
}

// The failure's message in the language when it has one, else `fallback`.
QString failureText(const Failure& failure, const QString& language, const QString& fallback)
{
    // A message of nothing but spaces counts as none, so a banner or flash does not come up
    // looking empty when the fallback has words.
    const QString text = failure.text().of(language);
    return text.trimmed().isEmpty() ? fallback : text;
}

// Returns a widget without a parent; the layout it is added to takes it over. It stands outside
// the step's area, so a refill of that area leaves the heading and its text untouched.
QWidget* intro(const QString& title, const QString& body)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new AppTwoToneHeading({.title = title}));
    auto* text = new KitLabel(body, TextRole::bodyMedium, [](const QWidget* w) { return colorScheme(w).outline; });
    text->setWordWrap(true);
    column->addWidget(text);
    return box;
}

// Cells of at most `maxWidth`, as many a row as fit `width`.
QGridLayout* cellGrid(QWidget* host, int width, int maxWidth)
{
    // The column count is the width divided by a cell and its gap, rounded up, with one gap added
    // to the width because the last cell has none after it. A width of 700 and cells of at most
    // 250 give (700 + 16 + 265) / 266 = 3 columns of about 222; two columns would be 342 wide,
    // over the limit.
    auto* grid = new QGridLayout(host);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(16);
    // As many columns as cells of at most `maxWidth` need, each reserved
    // even while empty: two tenants take two cells, not the whole width.
    const int columns = std::max(1, (width + 16 + maxWidth + 15) / (maxWidth + 16));
    // Kept on the grid as a property so that place() divides by the same number. A grid's own
    // column count grows with what is put into it and would not serve as the rule for wrapping.
    grid->setProperty("columns", columns);
    for (int column = 0; column < columns; ++column) {
        grid->setColumnStretch(column, 1);
        // The spacers share row 0 with the first cards. They hold a column open when no card
        // stands in it, and the equal stretch then gives it the same share of the width.
        grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, column);
    }
    return grid;
}

void place(QGridLayout* grid, QWidget* cell, int index)
{
    // Fills row by row: with 3 columns, index 4 goes to row 1, column 1. The grid must come from
    // cellGrid(), since without the property the count would be 0 and the division fails.
    const int columns = grid->property("columns").toInt();
    grid->addWidget(cell, index / columns, index % columns);
}
} // namespace

// The location cards in rows of equal cells, placed by hand: a page more
// measures and places only its own cards (and the last row they complete),
// where a grid layout would measure and place every card again on each
// append. A new width places them all again.
//
//   | cell | 16 | cell | 16 | cell |   cells of at most `maxCell`, as many
//   16                                 a row as fit; each row as tall as its
//   | cell | 16 | cell |              tallest card; mirrored in Arabic
class LocationCardRows : public QWidget {
public:
    explicit LocationCardRows(int maxCell, QWidget* parent = nullptr) : QWidget(parent), m_maxCell(maxCell)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Starts with no height, so an empty list takes no room. From then on placeFrom() sets the
        // height itself, because no layout manages the cards and nothing else would report it.
        setFixedHeight(0);
    }
    void append(QWidget* card)
    {
        card->setParent(this);
        // The card and its height entry are pushed together: m_heights is read with the card's
        // index, so the two vectors must stay the same length.
        m_cards.push_back(card);
        m_heights.push_back(-1);
        // Before the first resize the placed width is still -1, so cards are merely collected and
        // the resize then places them in one go. Once a width has been placed, the row the new
        // card joins is laid out again, as the card may be taller than its neighbours.
        if (m_placedWidth == width()) {
            placeFrom(m_cards.size() - 1);
        }
        // A widget given a parent that is already on screen stays hidden until it is shown.
        card->show();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Setting the fixed height in placeFrom() brings another resize event with the same width.
        // Comparing widths ends it there instead of measuring and placing everything again.
        if (width() != m_placedWidth) {
            // A card's height may depend on its width through wrapped text, so every cached height
            // is dropped with the old width.
            std::fill(m_heights.begin(), m_heights.end(), -1);
            // Emptying the tops is enough to start over: placeFrom() limits its first row to the
            // number of tops, which is now 0, and cuts the row heights to the same length.
            m_rowTops.clear();
            m_placedWidth = width();
            placeFrom(0);
        }
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        // A change of direction moves cards sideways without changing their width, so the measured
        // heights stay valid and only the rows are placed again.
        if (event->type() == QEvent::LayoutDirectionChange && !m_cards.empty()) {
            m_rowTops.clear();
            placeFrom(0);
        }
    }

private:
    static constexpr int kGap = 16;
    // As many as keep each cell at most `maxCell` wide.
    [[nodiscard]] int columns() const
    {
        // Rounds up the number of cells with their gaps. At a width of 800 and a limit of 350 it
        // is (800 + 16 + 350 + 15) / 366 = 3; two cells would each be 392 wide and break the
        // limit. A very small width still gives one column, which keeps the divisions in
        // placeFrom() valid.
        return std::max(1, (width() + kGap + m_maxCell + kGap - 1) / (m_maxCell + kGap));
    }
    [[nodiscard]] int cellWidth() const
    {
        const int count = columns();
        // The gaps between the cells are taken off first: 800 wide with 3 columns leaves (800 -
        // 32) / 3 = 256 for each. The remainder of the division stays free at the end of the row.
        return std::max(1, (width() - kGap * (count - 1)) / count);
    }
    int heightOf(size_t index, int cell)
    {
        // A negative entry means not measured yet. Each card is measured once per width, so laying
        // out the last row again while a page is appended costs no new measuring of the cards
        // already in it.
        if (m_heights[index] < 0) {
            QWidget* card = m_cards[index];
            m_heights[index] = card->hasHeightForWidth() ? card->heightForWidth(cell) : card->sizeHint().height();
        }
        return m_heights[index];
    }
    // Places the row of `from` and every later one.
    void placeFrom(size_t from)
    {
        if (m_cards.empty()) {
            setFixedHeight(0);
            return;
        }
        const auto count = size_t(columns());
        const int cell = cellWidth();
        const bool rtl = isRightToLeft();
        // Goes back to the start of the row holding `from`, but no further than the rows already
        // placed, since the top of a row is worked out from the one before. With 3 columns, card 4
        // starts at row 1 and the cards of row 0 are not touched.
        size_t row = std::min(from / count, m_rowTops.size());
        // Drops the records of the rows about to be placed. Tops and heights are cut and later
        // pushed together, so one index fits both.
        m_rowTops.resize(row);
        m_rowHeights.resize(row);
        // Continues below the last row that stays: a row at 0 that is 90 tall puts the next one at
        // 0 + 90 + 16 = 106.
        int top = row == 0 ? 0 : m_rowTops[row - 1] + m_rowHeights[row - 1] + kGap;
        for (size_t first = row * count; first < m_cards.size(); first += count, ++row) {
            const size_t end = std::min(m_cards.size(), first + count);
            int tallest = 0;
            // Two passes are needed because each card gets the height of the tallest in its row,
            // which is known only once the whole row has been measured.
            for (size_t at = first; at < end; ++at) {
                tallest = std::max(tallest, heightOf(at, cell));
            }
            for (size_t at = first; at < end; ++at) {
                // The position is counted from the left, then rtlRect() turns it round for a
                // right-to-left page, so the first card of a row starts at the right there.
                const int x = int(at - first) * (cell + kGap);
                m_cards[at]->setGeometry(rtlRect(QRect(x, top, cell, tallest), width(), rtl));
            }
            m_rowTops.push_back(top);
            m_rowHeights.push_back(tallest);
            top += tallest + kGap;
        }
        // The loop leaves one gap below the last row, which is taken off here. The list is not
        // empty at this point, so at least one row has added that gap.
        setFixedHeight(top - kGap);
    }

    int m_maxCell;
    // The width the cards were last placed for; -1 until the first placing, a value no widget
    // width can equal.
    int m_placedWidth = -1;
    std::vector<QWidget*> m_cards;
    // One entry per card, for the width in m_placedWidth; -1 marks a card still to be measured.
    std::vector<int> m_heights;
    // One entry per placed row, in step with m_rowHeights. Together they let an append carry on
    // below the finished rows without going through them again.
    std::vector<int> m_rowTops;
    std::vector<int> m_rowHeights;
};

// A new step (or the summary, or the success) swaps in over 300 ms, drawn
// from still pictures over the step area already showing it: the incoming
// view fades in while it slides into place from 18 % of its width away, from
// the end side moving forward (the right in English, the left in Arabic) and
// from the start side moving back; the outgoing one leaves the other way.
class SetupStepSlide : public KitStillTransition {
public:
    static constexpr std::chrono::milliseconds kDuration{300};
    static constexpr double kReach = 0.18;

    // The old view comes in as a picture because rebuild() has already deleted its widgets by now.
    // The live widget must have its final place and size, since the cover takes its geometry from
    // it here and does not follow it later.
    SetupStepSlide(QWidget* page, QWidget* live, QPixmap before, bool forward)
        : KitStillTransition(page, live, std::move(before), kDuration, QEasingCurve::OutCubic), m_forward(forward)
    {
        setGeometry(QRect(live->mapTo(page, QPoint(0, 0)), live->size()));
    }

    // How far the incoming view is from its place now: positive to the right.
    [[nodiscard]] double incomingOffset() const { return from() * kReach * width() * (1 - value()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const double t = value();
        QPainter p(this);
        // Both pictures move the same way as the progress goes from 0 to 1. Going forward in
        // English over a width of 1000, the incoming one starts 180 to the right, is at 90 halfway
        // and ends at 0, while the outgoing one goes from 0 to -180 and fades out.
        p.setOpacity(1 - t);
        p.drawPixmap(QPointF(-from() * kReach * width() * t, 0), before());
        p.setOpacity(t);
        p.drawPixmap(QPointF(incomingOffset(), 0), after());
    }

private:
    // Where the incoming view comes from: +1 from the right, -1 from the left.
    [[nodiscard]] double from() const { return (m_forward != isRightToLeft()) ? 1 : -1; }

    // Direction in terms of the steps, not of the screen. Compared with the layout direction it
    // gives the side: forward comes from the right in English and from the left in Arabic, and
    // moving back swaps the two.
    bool m_forward;
};

// The two inputs are made once here and kept for the life of the page, while everything around
// them is built again by rebuild(). Their texts, connections and cursor therefore survive a change
// of step.
SetupPage::SetupPage(Deps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("SetupPage"));
    BrandFixedThemeScope::install(this);
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    m_flow = new SetupFlowController(m_deps.step.value_or(0), this);
    connect(m_flow, &SetupFlowController::changed, this, &SetupPage::scheduleRebuild);

    AppInputArgs name;
    name.titleLabel = bilingualText(this, "Device Name", "اسم الجهاز");
    name.semanticLabel = bilingualText(this, "Device Name", "اسم الجهاز");
    name.hint = bilingualText(this, "Enter device name", "أدخل اسم الجهاز");
    name.isRequired = true;
    // Enter in the field does what the primary button does, under the same condition, so it cannot
    // start a second name check while one is under way.
    name.onSubmitted = [this](const QString&) {
        if (canAdvance()) {
            pressPrimary();
        }
    };
    m_name = AppInput::text(name, this);
    m_name->setObjectName(QStringLiteral("setupDeviceName"));
    m_name->hide();
    // Runs for typed text and for text set by code. An earlier refusal was about the earlier text,
    // so it is cleared first; the field, the chips and the button are then brought up to date at
    // once, without waiting for a rebuild.
    connect(m_name->lineEdit(), &QLineEdit::textChanged, this, [this] {
        m_flow->clearNameError();
        m_name->setErrorText(duplicateError() ? duplicateError() : m_flow->nameError());
        showClashes();
        updateNav();
    });
    // textEdited comes only from the user's own typing, unlike textChanged. Filling in the current
    // name in openRebind() therefore does not count as activity.
    connect(m_name->lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (m_deps.rebind && m_deps.rebind->reportActivity) {
            m_deps.rebind->reportActivity();
        }
    });
    m_search = new AppSearchBar({.hint = bilingualText(this, "Search branches…", "ابحث عن الفروع…"),
                                 .onChanged =
                                     [this](const QString& text) {
                                         m_deps.binding->add(LocationSetupEvents::SearchChanged{text, language()});
                                     },
                                 .maxWidth = 768},
                                this);
    m_search->setObjectName(QStringLiteral("setupSearch"));
    m_search->setAccessibleName(bilingualText(this, "Search branches…", "ابحث عن الفروع…"));
    m_search->hide();

    if (m_deps.binding) {
        connect(m_deps.binding.get(), &BlocBase::stateChanged, this, &SetupPage::onBinding);
    }
    if (m_deps.rebind && m_deps.rebind->tillSession) {
        connect(m_deps.rebind->tillSession.get(), &OpenTillSession::openChanged, this, &SetupPage::showTillWarning);
    }
    if (m_deps.rebind && m_deps.rebind->whenElevationEnds) {
        // The page is handed over along with the callback, as the context the callback belongs to.
        m_deps.rebind->whenElevationEnds(this, [this] { onElevationEnded(); });
    }
    watchScopes(this, [this](int kinds) {
        // Compares with the language the widgets were built in, so a locale change that leaves
        // Arabic or English as it was causes no rebuild.
        if ((kinds & ScopeChangedEvent::locale) && isAr(this) != m_builtArabic) {
            scheduleRebuild();
        }
    });
    // After the first frame: a device already set up goes home; any other
    // starts from an empty choice.
    QMetaObject::invokeMethod(this, [this] {
        const AppSessionSnapshot* snapshot = m_deps.session ? m_deps.session->state().snapshot.get() : nullptr;
        // The rebind is tested first because it works on a device that is normally set up already,
        // and the next check would send that device away to the landing page. With no session or
        // no snapshot the page goes on as a first setup.
        if (m_deps.rebind) {
            openRebind();
            return;
        }
        if (snapshot && snapshot->deviceMode != DeviceMode::unClaimed) {
            m_deps.navigation.go(resolvePath(LandingRoutes::landing));
            return;
        }
        // Allows the automatic choice of a single tenant in rebuild(). It is set together with the
        // start event, so the choice is not made on a selection that the start is about to empty.
        m_started = true;
        if (m_deps.binding) {
            m_deps.binding->add(LocationSetupEvents::Started{});
        }
        scheduleRebuild();
    }, Qt::QueuedConnection);
    // Gives the page its first content at once, ahead of the queued start above.
    rebuild();
}

SetupPage::~SetupPage()
{
    // The base class cuts connections only in its own destructor, after the members of this class
    // are gone. Cutting the binding's here means a state change in between cannot reach
    // onBinding() on a half-destroyed page.
    if (m_deps.binding) {
        disconnect(m_deps.binding.get(), nullptr, this, nullptr);
    }
}

void SetupPage::openRebind()
{
    const AppSessionSnapshotPtr snapshot = m_deps.session ? m_deps.session->state().snapshot : nullptr;
    // Noted before anything is sent, because a successful bind changes what the session reports.
    // The leave question and the success text later need to know how the device stood at the
    // start.
    m_wasBound = snapshot && snapshot->isDeviceBound();
    m_started = true;
    if (!m_deps.binding) {
        return;
    }
    // The reset comes before the selections: sent after them, it would take away the type and
    // tenant just filled in.
    m_deps.binding->add(LocationBindingEvents::Reset{});
    // Both personal modes select the personal card; every other mode, and a missing snapshot,
    // selects the shared one. The second step of a rebind therefore starts with an answer.
    const bool personal = snapshot && (snapshot->deviceMode == DeviceMode::personal
                                       || snapshot->deviceMode == DeviceMode::locationPersonal);
    m_deps.binding->add(LocationSetupEvents::UserTypeSelected{personal});
    // Setting the text runs the textChanged handler, so the error text and the clashes already
    // match the current name before the device step is opened.
    if (snapshot && snapshot->deviceName && !snapshot->deviceName->isEmpty()) {
        m_name->setText(*snapshot->deviceName);
    }
    if (snapshot && snapshot->activeTenant()) {
        m_deps.binding->add(LocationSetupEvents::TenantSelected{*snapshot->activeTenant()});
    }
    scheduleRebuild();
}

// Depends on the session being open and the bind not having succeeded, so the same test both puts
// the warning up and takes it away.
bool SetupPage::showsTillWarning() const
{
    return m_deps.rebind && !m_succeeded && m_deps.rebind->tillSession && m_deps.rebind->tillSession->isOpen();
}

void SetupPage::showTillWarning()
{
    // A warning only: nothing of the steps depends on it, so it comes and
    // goes above them while the step in view stays as it is (its cards, its
    // scroll, the field being typed in).
    if (!m_content) {
        return;
    }
    const bool wanted = showsTillWarning();
    // Deleting through the guarded pointer covers every case: with no notice it does nothing, and
    // a notice deleted along with the old content has already cleared the pointer. That is also
    // how rebuild() gets a new one for its new column.
    if (!wanted) {
        delete m_tillNotice.data();
        return;
    }
    if (m_tillNotice) {
        return;
    }
    auto* notice = new ZarvoBanner(
        {.message = bilingualText(this, "A POS session is open on this device. Close it before changing the location.",
                                  "هناك جلسة نقطة بيع مفتوحة على هذا الجهاز. أغلقها قبل تغيير الموقع."),
         .tone = ZarvoBannerTone::warning});
    notice->setObjectName(QStringLiteral("rebindOpenTill"));
    m_tillNotice = notice;
    // The rebind has no bar of its own: the warning heads the column.
    static_cast<QVBoxLayout*>(m_content->layout())->insertWidget(0, notice);
    // On a page already on screen the new child is shown at once; otherwise it appears together
    // with the page.
    if (isVisible()) {
        notice->show();
    }
}

// True only for a rebind whose chosen location is the one the device is bound to. duplicateError()
// passes it on, so that keeping the device's current name there is not reported as a clash.
bool SetupPage::sameLocation() const
{
    const AppSessionSnapshot* snapshot = m_deps.session ? m_deps.session->state().snapshot.get() : nullptr;
    return m_deps.rebind && snapshot && snapshot->boundLocation && state().selection.location
        && state().selection.location->id == snapshot->boundLocation->id;
}

bool SetupPage::losesOwnAccess() const
{
    const AppSessionSnapshot* snapshot = m_deps.session ? m_deps.session->state().snapshot.get() : nullptr;
    // A type not chosen yet counts as personal here, so the warning does not come up before the
    // shared mode has really been selected.
    if (!m_deps.rebind || state().selection.isPersonalDevice.value_or(true)) {
        return false;
    }
    // With an elevation the administrator's rights come from the elevated token rather than from
    // the signed-in session, so the switch takes nothing from that session.
    if (m_deps.admin && m_deps.admin->elevatedToken()) {
        return false;
    }
    return snapshot && snapshot->isAdminBySession();
}

// The last step of the path: pressPrimary() calls this from the open summary, and the answer
// returns as a status change in onBinding(). The name is read here and carried along, so it stays
// the one shown when the button was pressed, even if the gate takes a while.
void SetupPage::submit()
{
    const QString name = m_name->text().trimmed();
    // The gate may call back long after the press, by which time the page can be gone; the guarded
    // pointer then turns the call into nothing.
    const auto send = [page = QPointer<SetupPage>(this), name] {
        if (!page) {
            return;
        }
        // Worked out just before the event goes out and stored, because the success action needs
        // the answer after the bind, when session and elevation may no longer be what they were.
        page->m_losesOwnAccess = page->losesOwnAccess();
        page->m_deps.binding->add(LocationSetupEvents::Submitted{name});
    };
    if (m_deps.rebind && m_deps.rebind->gate) {
        // Only an administrator moves a device: by session, or once elevated.
        m_deps.rebind->gate->elevatedThen(this, send);
    } else {
        send();
    }
}

const LocationSetupState& SetupPage::state() const
{
    // A page without a binding reads an empty state, so the many readers of state() need no null
    // test. Sending events is another matter: that needs the binding itself.
    static const LocationSetupState empty;
    return m_deps.binding ? m_deps.binding->state() : empty;
}

bool SetupPage::busy() const
{
    // Covers the bind and the name check alike. While either runs, the primary button shows
    // loading, stepping back is refused and leaving gives only a notice.
    return state().status.status == BindStatus::submitting || state().nameCheck.status == NameCheckStatus::checking;
}

// The window's width decides, not the page's: the settings' gutters around
// the rebind take nothing from it.
bool SetupPage::wide() const { return deviceSizeWidth(this) >= kWideFrom; }

QString SetupPage::language() const { return isAr(this) ? QStringLiteral("ar") : QStringLiteral("en"); }

// Read afresh on each call, since the elevation and the session's tenants can change while the
// page is open. It returns a copy, so code that keeps a tenant for later has to copy it out of the
// list.
std::vector<TenantEntity> SetupPage::tenants() const
{
    const AppSessionSnapshot* snapshot = m_deps.session ? m_deps.session->state().snapshot.get() : nullptr;
    return assignableTenantsFrom(m_deps.admin ? m_deps.admin->elevatedTenantIds() : QStringList(),
                                 snapshot ? snapshot->tenants : std::vector<TenantEntity>{});
}

std::optional<QString> SetupPage::duplicateError() const
{
    const AppSessionSnapshot* snapshot = m_deps.session ? m_deps.session->state().snapshot.get() : nullptr;
    const QString own = snapshot && snapshot->deviceName ? *snapshot->deviceName : QString();
    // Compares with the registered devices loaded so far, so a name on a later page is not found
    // here. pressPrimary() still asks for a name check before the summary can open.
    if (isDeviceNameDuplicate(m_name->text(), state().devices.list.itemsOrEmpty(), sameLocation(), own)) {
        return duplicateText(this);
    }
    return std::nullopt;
}

// One rule for the button's enabled state, the Enter key and pressPrimary() itself. Nothing goes
// on while busy or after success, and the summary needs no further input.
bool SetupPage::canAdvance() const
{
    if (busy() || m_succeeded) {
        return false;
    }
    if (m_flow->summaryOpen()) {
        return true;
    }
    const WizardSelection& selection = state().selection;
    switch (m_flow->step()) {
    case 0: return selection.tenant.has_value();
    case 1: return selection.isPersonalDevice.has_value();
    case 2: return selection.location.has_value();
    default:
        // Three things hold the last step back: a blank name, a clash with a loaded device, and a
        // refusal from the name check. The refusal is cleared by the next change of the text,
        // which lets the user try again.
        return !m_name->text().trimmed().isEmpty() && !duplicateError() && !m_flow->nameError();
    }
}

void SetupPage::pressPrimary()
{
    // Checked again although the button is disabled in these cases, because the summary's Retry
    // button calls this directly.
    if (!canAdvance()) {
        return;
    }
    if (m_flow->step() < 3) {
        m_flow->advance();
        // The list is asked for on arriving at its step, with true for the first page;
        // requestMore() sends false for the following ones. Moving from tenant to setup type needs
        // no list, so it sends nothing.
        if (m_flow->step() == 2) {
            m_deps.binding->add(LocationSetupEvents::LocationsRequested{true});
        } else if (m_flow->step() == 3) {
            m_deps.binding->add(LocationSetupEvents::RegisteredDevicesRequested{true});
        }
        return;
    }
    const QString name = m_name->text().trimmed();
    // The message of the last attempt goes before a new one starts, so the summary does not show
    // an old failure next to a running bind.
    m_bindError.reset();
    if (m_flow->summaryOpen()) {
        submit();
    } else {
        // Does not open the summary itself. The answer arrives in onBinding(): an available name
        // moves the flow on, an unavailable one puts its message under the field.
        m_deps.binding->add(LocationSetupEvents::DeviceNameCheckRequested{name});
    }
}

void SetupPage::pressBack()
{
    if (busy()) {
        return;
    }
    m_bindError.reset();
    // At the first step there is nothing to go back to, so the press leaves the wizard. leave()
    // asks no question there.
    if (m_flow->back() == SetupBackOutcome::atFirstStep) {
        leave();
    }
}

void SetupPage::exitNow()
{
    // A rebind is part of another page, so it hands control back through onExit instead of
    // navigating. A first setup is a route of its own and goes to the choice of mode.
    if (m_deps.rebind) {
        if (m_deps.rebind->onExit) {
            m_deps.rebind->onExit();
        }
    } else {
        m_deps.navigation.go(resolvePath(AuthenticateRoutes::modeChoice));
    }
}

// Every way out except the end of an elevation comes through here: the bar's back action, Escape
// and stepping back from the first step. The order of the tests matters, as a running bind and a
// finished one must be dealt with before the question about discarding selections.
void SetupPage::leave()
{
    if (busy()) {
        AppFlash::show(this, AppFlashStatus::info, bilingualText(this, "Binding…", "جارٍ الربط…"));
        return;
    }
    if (m_succeeded) {
        if (m_requiresLogout) {
            // Only "Reset app" goes on from a session the bind ended.
            AppFlash::show(this, AppFlashStatus::info, personalDeviceText(this));
        } else if (m_deps.rebind) {
            exitNow();
        }
        // After a first setup has succeeded, leaving does nothing: the action of the success view
        // is the way on.
        return;
    }
    // The first step leaves without a question even if a tenant is chosen. A leave already agreed
    // to is not asked about a second time either.
    if (m_leaving || (m_flow->step() == 0 && !m_flow->summaryOpen())) {
        exitNow();
        return;
    }
    // The page is passed as a parameter and not captured: a coroutine copies its parameters into
    // its own frame, while captures live in the lambda object, which is gone once this statement
    // ends.
    fireAndForget([](SetupPage* page) -> QCoro::Task<void> {
        const auto answer = co_await guardedQuietly(page, showAppConfirmModal(
            page, {.lottie = QStringLiteral("assets/icons/motif/warning_triangle.json"),
                   .title = bilingualText(page, "Leave setup?", "الخروج من اعداد الجهاز؟"),
                   .message = page->m_wasBound
                                  ? bilingualText(page,
                                                  "Your selections will be discarded. This device stays bound to its current location.",
                                                  "سيتم تجاهل اختياراتك. سيبقى هذا الجهاز مرتبطًا بموقعه الحالي.")
                                  : bilingualText(page,
                                                  "Your selections will be discarded. This device is not bound yet, so nothing has been saved.",
                                                  "سيتم تجاهل اختياراتك. لم يتم ربط هذا الجهاز بعد، لذا لم يُحفظ شيء."),
                   .confirmLabel = bilingualText(page, "Leave setup", "الخروج من اعداد الجهاز"),
                   .isDestructive = true}));
        // A dismissed dialog gives no value and counts as staying; only a confirmed answer leaves.
        if (answer && answer->value_or(false)) {
            page->m_leaving = true;
            // Queued, so the exit, which may destroy the page, runs after this coroutine has
            // returned. If the page goes first, Qt drops the call.
            QMetaObject::invokeMethod(page, &SetupPage::exitNow, Qt::QueuedConnection);
        }
    }(this));
}

void SetupPage::onElevationEnded()
{
    // Choosing stops with the elevation; a bind under way or done stays.
    const BindStatus status = state().status.status;
    if (!m_deps.rebind || m_succeeded || m_leaving || status == BindStatus::submitting || status == BindStatus::success) {
        return;
    }
    // Set before the exit, so that a further end of elevation or another press of back during it
    // brings up neither a second exit by this path nor the question.
    m_leaving = true;
    exitNow();
}

ModalRoute* SetupPage::successSheet() const { return m_successSheet; }

std::optional<double> SetupPage::stepSlideOffset() const
{
    if (!m_slide || !m_slide->isVisible()) {
        return std::nullopt;
    }
    // rebuild() stores nothing but a SetupStepSlide in m_slide, which is what makes this static
    // cast valid. Another kind of transition put there would need this line changed too.
    return static_cast<const SetupStepSlide*>(m_slide.data())->incomingOffset();
}

void SetupPage::openSuccessSheet()
{
    // This runs from the event queue, so the page may have been hidden since the success, or the
    // sheet may already be open. Both cases are left as they are.
    if (m_successSheet || !isVisible()) {
        return;
    }
    QWidget* body = buildSuccess();
    SheetOptions options;
    // With every way of closing turned off, the sheet's action is what goes on. That matters after
    // a personal bind, where the session can no longer be used.
    options.isDismissible = false;
    options.enableDrag = false;
    options.showDragHandle = false;
    options.showCloseButton = false;
    m_successSheet = AppModal::openSheet(this, body, options);
}

void SetupPage::keyPressEvent(QKeyEvent* event)
{
    // Escape is the host's back action: the page guards it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        leave();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Called for each state change, including ones that concern only a list. The status and the name
// check are compared with the last ones seen, so each outcome is handled once: a second
// notification with the same failure shows no second message.
void SetupPage::onBinding()
{
    const LocationSetupState& now = state();
    const BindStatus status = now.status.status;
    const NameCheckStatus check = now.nameCheck.status;
    const bool statusChanged = status != m_lastStatus;
    const bool checkChanged = check != m_lastCheck;
    m_lastStatus = status;
    m_lastCheck = check;
    // Moves the flow to the summary unless it is open already. The call is queued so that the flow
    // does not change in the middle of the binding's own notification.
    if (checkChanged && check == NameCheckStatus::available && !m_flow->summaryOpen()) {
        QMetaObject::invokeMethod(m_flow, &SetupFlowController::onNameAvailable, Qt::QueuedConnection);
    }
    if (checkChanged && check == NameCheckStatus::unavailable) {
        // The failure's text is used when it has one; otherwise the usual message about a name
        // already in use stands in.
        const QString message =
            now.nameCheck.failure ? failureText(*now.nameCheck.failure, language(), duplicateText(this)) : duplicateText(this);
        // Stored in the flow, so canAdvance() refuses the same name and a rebuilt device step
        // shows the message again. The field is also set directly, because the rebuild comes only
        // later.
        m_flow->onNameUnavailable(message);
        m_name->setErrorText(message);
    }
    if (statusChanged && status == BindStatus::success && !m_succeeded) {
        // Stays true from here on: it stops the automatic exits, hides the step controls and keeps
        // a later success from being handled again.
        m_succeeded = true;
        m_requiresLogout = now.status.requiresLogout;
        if (!m_deps.rebind && !wide()) {
            // A narrow first-run setup shows its success in a sheet that
            // only its action closes.
            m_successInSheet = true;
            QMetaObject::invokeMethod(this, &SetupPage::openSuccessSheet, Qt::QueuedConnection);
        }
    }
    if (statusChanged && status == BindStatus::failure && now.status.failure && m_deps.rebind) {
        // The settings' wizard says why on its summary: the message in the
        // language when it has one there (even an empty one).
        const Json& message = now.status.failure->errorDetails() ? now.status.failure->errorDetails()->value("message", Json())
                                                                 : Json();
        const std::string code = language().toStdString();
        if (message.is_object() && message.contains(code) && message.at(code).is_string()) {
            m_bindError = QString::fromStdString(message.at(code).get<std::string>());
        } else {
            const QString text = now.status.failure->text().of(language());
            m_bindError = text.isEmpty() ? bilingualText(this, "Bind failed", "فشل الربط") : text;
        }
    } else if (statusChanged && status == BindStatus::failure && now.status.failure) {
        AppFlash::show(this, {.status = AppFlashStatus::error,
                              .title = failureText(*now.status.failure, language(),
                                                   bilingualText(this, "Bind failed", "فشل الربط"))});
    }
    // Comes last, so the queued rebuild sees every flag set above.
    scheduleRebuild();
}

// The search text is cleared first, so that words typed for one tenant's branches do not filter
// the next tenant's list.
void SetupPage::chooseTenant(const TenantEntity& tenant)
{
    m_search->clearQuery();
    m_deps.binding->add(LocationSetupEvents::TenantSelected{tenant});
}

void SetupPage::requestMore()
{
    // Tested again although the caller did so before: a request from scrolling arrives through the
    // event queue, and the step or the list may have moved on by then.
    if (m_flow->step() == 2 && state().locations.list.canLoadMore()) {
        m_deps.binding->add(LocationSetupEvents::LocationsRequested{false});
    } else if (m_flow->step() == 3 && state().devices.list.canLoadMore()) {
        m_deps.binding->add(LocationSetupEvents::RegisteredDevicesRequested{false});
    }
}

void SetupPage::scheduleRebuild()
{
    // Several changes in one turn of the event loop, such as a flow change and a binding change,
    // end in a single rebuild. Queueing also means a button is not deleted while its own tap
    // handler is still running.
    if (m_rebuildPending) {
        return;
    }
    m_rebuildPending = true;
    QMetaObject::invokeMethod(this, [this] {
        // Cleared before the rebuild and not after it, so that a change made during the rebuild
        // can ask for the next one.
        m_rebuildPending = false;
        rebuild();
    }, Qt::QueuedConnection);
}

// Refreshes the buttons without building anything, which makes it cheap enough to run on each
// keystroke. After success there is no primary button and it returns at once.
void SetupPage::updateNav()
{
    if (!m_primary) {
        return;
    }
    const bool isBusy = busy();
    m_primary->setLabel(isBusy ? bilingualText(this, "Binding…", "جارٍ الربط…")
                               : m_flow->summaryOpen() ? bilingualText(this, "Submit", "إرسال")
                                                       : bilingualText(this, "Next Step", "الخطوة التالية"));
    m_primary->setLoading(isBusy);
    m_primary->setButtonEnabled(canAdvance());
    if (m_back) {
        m_back->setButtonEnabled(!isBusy);
    }
}

QString SetupPage::contentKey() const
{
    // Identifies the view for updateInPlace() and for the slide. When the success is shown in a
    // sheet, the step stays in view beneath it, so the key remains the step's own and nothing
    // slides.
    return m_succeeded && !m_successInSheet ? QStringLiteral("success") : m_flow->transitionKey();
}

bool SetupPage::updateInPlace()
{
    // The same step, summary or success in the same frame: only what the
    // state changed in it changes, and every widget stays where it is. A
    // card or button pressed while an answer arrives is still there for its
    // release, so the tap counts.
    if (!m_content || contentKey() != m_builtKey || m_succeeded != m_builtSucceeded || wide() != m_builtWide
        || isAr(this) != m_builtArabic) {
        return false;
    }
    if (m_succeeded) {
        // The success shows the bind made: nothing later changes it.
        return true;
    }
    if (!m_builtStep) {
        return false;
    }
    updateRail();
    updateStep();
    updateNav();
    return true;
}

void SetupPage::rebuild()
{
    // The automatic choice of the only tenant, after the frame.
    const std::vector<TenantEntity> assignable = tenants();
    // Comparing ids ends the loop: the choice changes the state, which brings another rebuild, and
    // that one finds the tenant already selected. The tenant is copied into the call, because the
    // local list is gone when it runs.
    if (m_started && m_flow->step() == 0 && assignable.size() == 1
        && (!state().selection.tenant || state().selection.tenant->id != assignable.front().id)) {
        QMetaObject::invokeMethod(this, [this, only = assignable.front()] { chooseTenant(only); }, Qt::QueuedConnection);
    }
    if (updateInPlace()) {
        return;
    }
    // The record holds pointers into the tree that is deleted below, so it is dropped first;
    // buildStep() starts a new one.
    m_builtStep.reset();
    // A new step swaps in with a slide; the same step built again does not.
    const QString key = contentKey();
    // The slide needs an earlier view to leave, a page on screen and motion that is not turned
    // off. On the very first build the key is still empty, so the page simply appears.
    const bool slides = !m_builtKey.isEmpty() && key != m_builtKey && m_scroll && isVisible()
                        && AppMotion::fromContext(this, SetupStepSlide::kDuration).count() > 0;
    // Taken now, while the old widgets still exist; a few lines on they are deleted.
    const QPixmap before = slides ? m_scroll->grab() : QPixmap();
    m_builtKey = key;
    m_builtSucceeded = m_succeeded;
    delete m_slide.data();
    // Read before the fields are hidden, since hiding a field takes its focus away.
    const bool nameFocused = m_name->lineEdit()->hasFocus();
    const bool searchFocused = m_search->hasFocus();
    m_name->hide();
    // The inputs are children of the old content by now if their step was in view. Without the
    // move back to the page, deleting the content would delete them with it.
    m_name->setParent(this);
    m_search->hide();
    m_search->setParent(this);
    delete m_content;
    m_builtWide = wide();
    m_builtArabic = isAr(this);
    m_content = new QWidget;
    layout()->addWidget(m_content);
    auto* outer = new QVBoxLayout(m_content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (m_deps.rebind) {
        // The settings page around the wizard gives its bar.
    } else if (m_builtWide) {
        // The bar's back action leaves the whole wizard through leave(). Going one step back
        // belongs to the Previous button and pressBack().
        auto* bar = new WideAppBar({.onBack = [this] { leave(); },
                                    .backLabel = bilingualText(this, "Leave setup", "الخروج من اعداد الجهاز"),
                                    .showBack = !m_succeeded,
                                    .showSettings = false,
                                    .showLanguage = true,
                                    .showDarkMode = true,
                                    // An opaque bar: the page's light ground would hide a
                                    // bar drawn in the ink of a coloured one.
                                    .hasColor = true,
                                    .logoVariant = WideAppBarLogoVariant::zarvo,
                                    .brandTitle = (m_builtArabic ? QString(QChar(0x200F)) : QString())
                                                  + QStringLiteral("Zarvo Desk"),
                                    .brandSubtitle = bilingualText(this, "Device setup", "إعداد الجهاز")});
        bar->setObjectName(QStringLiteral("setupBar"));
        outer->addWidget(bar);
    } else {
        auto* bar = new CompactAppBar({.title = bilingualText(this, "Device setup", "إعداد الجهاز"),
                                       .showBack = !m_succeeded,
                                       .onBack = [this] { leave(); },
                                       .centerTitle = true,
                                       .height = 88});
        bar->setObjectName(QStringLiteral("setupBar"));
        // After success the bar is made without its back button, hence the test.
        if (bar->backButton()) {
            bar->backButton()->setSemanticLabel(bilingualText(this, "Leave setup", "الخروج من اعداد الجهاز"));
            bar->backButton()->setToolTip(bilingualText(this, "Leave setup", "الخروج من اعداد الجهاز"));
        }
        outer->addWidget(bar);
    }
    // The old notice went with the old content. Called here, it puts a new one into the fresh
    // column if a session is still open.
    showTillWarning();
    auto* row = new QHBoxLayout;
    // The wide rebind stands in cards on the settings' ground, which pads
    // them already: the rail's 260 wide beside the steps'.
    const bool carded = m_deps.rebind && m_builtWide;
    if (carded) {
        row->setContentsMargins(0, 0, 0, 0);
    } else {
        row->setContentsMargins(m_builtWide ? 32 : 16, 16, m_builtWide ? 32 : 16, 8);
    }
    row->setSpacing(24);
    outer->addLayout(row, 1);
    if (!m_succeeded && m_builtWide) {
        QWidget* rail = buildRail();
        if (carded) {
            auto* card = new AppSurfaceCard({.child = rail, .padding = EdgeInsets::symmetric(16, 12)});
            card->setObjectName(QStringLiteral("rebindRailCard"));
            card->setFocusPolicy(Qt::NoFocus);
            card->setFixedWidth(260);
            row->addWidget(card);
        } else {
            rail->setFixedWidth(300);
            row->addWidget(rail);
        }
    }
    auto* main = new QVBoxLayout;
    main->setSpacing(carded ? 12 : 16);
    if (carded) {
        auto* box = new QWidget;
        box->setLayout(main);
        auto* card = new AppSurfaceCard({.child = box, .padding = EdgeInsets::symmetric(20, 10)});
        card->setObjectName(QStringLiteral("rebindStepsCard"));
        card->setFocusPolicy(Qt::NoFocus);
        row->addWidget(card, 1);
    } else {
        row->addLayout(main, 1);
    }
    if (!m_succeeded && !m_builtWide) {
        main->addWidget(buildRail());
    }
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    useKitScrollBars(m_scroll);
    // buildStep() also serves a success shown in a sheet, so the narrow page keeps its last step
    // behind the sheet.
    m_scroll->setWidget(m_succeeded && !m_successInSheet ? buildSuccess() : buildStep());
    m_scroll->widget()->setAutoFillBackground(false);
    // The choice to page is made right in the scroll signal, while the request is queued. With a
    // scroll range of 2000, a position of 1700 is 300 from the end and near enough to ask; the
    // flow also holds back requests that follow each other too closely.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const bool more = m_flow->step() == 2   ? state().locations.list.canLoadMore()
                          : m_flow->step() == 3 ? state().devices.list.canLoadMore()
                                                : false;
        if (m_scroll && m_flow->shouldPage(more, m_scroll->verticalScrollBar()->maximum(), value)) {
            QMetaObject::invokeMethod(this, &SetupPage::requestMore, Qt::QueuedConnection);
        }
    });
    main->addWidget(m_scroll, 1);
    // Both buttons were deleted with the old content. Clearing the pointers matters after success,
    // when no new ones are made and updateNav() relies on the null test.
    m_primary = nullptr;
    m_back = nullptr;
    if (!m_succeeded) {
        auto* nav = new QHBoxLayout;
        nav->setSpacing(12);
        if (m_builtWide) {
            nav->addStretch(1);
        }
        // A first setup has no back button at its first step, where the bar is the way out. A
        // rebind has no bar of its own, so the button is there from the start.
        if (m_flow->step() > 0 || m_flow->summaryOpen() || m_deps.rebind) {
            m_back = new AppActionButton({.label = bilingualText(this, "Previous Step", "الخطوة السابقة"),
                                          .onTap = [this] { pressBack(); },
                                          .primary = false});
            // At the rebind's first step it closes the wizard.
            m_back->setObjectName(m_deps.rebind && m_flow->step() == 0 && !m_flow->summaryOpen()
                                      ? QStringLiteral("rebindBack")
                                      : QStringLiteral("setupPrevious"));
            nav->addWidget(m_back, m_builtWide ? 0 : 1);
        }
        m_primary = new AppActionButton({.label = QString(), .onTap = [this] { pressPrimary(); }});
        m_primary->setObjectName(QStringLiteral("setupNext"));
        nav->addWidget(m_primary, m_builtWide ? 0 : 1);
        main->addLayout(nav);
        // The primary button is made with an empty label; this gives it its text, loading state
        // and enabled state.
        updateNav();
    }
    if (!m_deps.rebind) {
        outer->addWidget(new AppPoweredByFooter);
    }
    if (slides) {
        // Layouts normally run later from the event loop. Activating them here, outer one first,
        // gives the scroll area its final size before the slide copies it and draws over it.
        layout()->activate();
        m_content->layout()->activate();
        // Success counts as forward even if the last move of the flow was a step back.
        m_slide = new SetupStepSlide(this, m_scroll, before, m_flow->movingForward() || m_succeeded);
    }
    // The field is the same object as before, so giving the focus back lets typing continue across
    // a rebuild. A field that the new step does not show is left alone.
    if (nameFocused && m_name->isVisible()) {
        m_name->lineEdit()->setFocus();
    }
    if (searchFocused && m_search->isVisible()) {
        m_search->setFocus();
    }
}

QList<AppStepItem> SetupPage::railItems() const
{
    const LocationSetupState& now = state();
    QList<AppStepItem> items;
    const bool arabic = isAr(this);
    for (int i = 0; i < 4; ++i) {
        const auto id = SetupStepId(i);
        AppStepItem item{stepIcon(id), stepTitle(this, id),
                         bilingualText(this, "Step ", "الخطوة ") + QString::number(i + 1), std::nullopt};
        // Values are filled in for the wide rail only. In the narrow stepper they all stay empty,
        // so its shape does not change and updateRail() leaves it as it is.
        if (m_builtWide) {
            if (id == SetupStepId::tenant && now.selection.tenant) {
                item.value = setupTenantName(now, arabic);
            } else if (id == SetupStepId::userType && now.selection.isPersonalDevice) {
                item.value = *now.selection.isPersonalDevice ? bilingualText(this, "Personal Use", "استخدام شخصي")
                                                             : bilingualText(this, "Shared location", "موقع مشترك");
            } else if (id == SetupStepId::location && now.selection.location) {
                item.value = setupLocationName(now, language());
            } else if (id == SetupStepId::device && !m_name->text().trimmed().isEmpty()) {
                const QString typed = m_name->text().trimmed();
                item.value = arabic ? isolated(typed) : typed;
            }
        }
        items << item;
    }
    return items;
}

namespace {
// The values a rail shows: a rail showing others is built again.
QString railShape(const QList<AppStepItem>& items)
{
    QStringList values;
    for (const AppStepItem& item : items) {
        // The equals sign tells an empty value from none at all. A rail with only a tenant named
        // Acme chosen gives "=Acme", "-", "-" and "-", joined by a separator character that is
        // unlikely in a name.
        values << (item.value ? u'=' + *item.value : QStringLiteral("-"));
    }
    return values.join(QChar(0x1f));
}
} // namespace

QWidget* SetupPage::buildRail()
{
    const QList<AppStepItem> items = railItems();
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    if (m_builtWide && !m_deps.rebind) {
        auto* overline = new KitLabel(bilingualText(this, "FIRST-TIME SETUP", "الإعداد الأولي"), TextRole::labelMedium,
                                      [](const QWidget* w) { return colorScheme(w).primary; });
        column->addWidget(overline);
        column->addWidget(new AppTwoToneHeading({.title = bilingualText(this, "Bind this device to a location",
                                                                        "اربط هذا الجهاز بموقع")}));
        auto* lead = new KitLabel(
            bilingualText(this,
                          "Connect this terminal to your organisation. Takes less than 2 minutes — everything can be changed later from Admin settings.",
                          "اربط هذا الجهاز بمنظمتك. تستغرق العملية أقل من دقيقتين — يمكن تعديل كل شيء لاحقًا من إعدادات المسؤول."),
            TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).outline; });
        lead->setWordWrap(true);
        column->addWidget(lead);
    }
    // The summary uses index 4, one past the last step, together with allDone, so none of the four
    // steps is marked as the current one.
    m_stepper = new AppStepper({.steps = items,
                                .currentIndex = m_flow->summaryOpen() ? 4 : m_flow->step(),
                                .axis = m_builtWide ? Qt::Vertical : Qt::Horizontal,
                                .allDone = m_flow->summaryOpen()});
    m_stepper->setObjectName(QStringLiteral("setupRail"));
    m_builtRail = railShape(items);
    column->addWidget(m_stepper);
    if (m_builtWide) {
        column->addStretch(1);
    }
    return box;
}

void SetupPage::updateRail()
{
    if (!m_stepper) {
        return;
    }
    const QList<AppStepItem> items = railItems();
    const QString shape = railShape(items);
    if (shape == m_builtRail) {
        return;
    }
    // Only the values changed: the stepper alone is made again, in its place.
    auto* stepper = new AppStepper({.steps = items,
                                    .currentIndex = m_flow->summaryOpen() ? 4 : m_flow->step(),
                                    .axis = m_builtWide ? Qt::Vertical : Qt::Horizontal,
                                    .allDone = m_flow->summaryOpen()});
    stepper->setObjectName(QStringLiteral("setupRail"));
    QWidget* old = m_stepper;
    // replaceWidget() hands back the layout item of the old widget, which the caller owns, hence
    // the delete. The old stepper itself is still a child of the box and is deleted next; deleting
    // it first would leave nothing to replace.
    delete old->parentWidget()->layout()->replaceWidget(old, stepper);
    delete old;
    m_stepper = stepper;
    m_builtRail = shape;
}

QWidget* SetupPage::buildStep()
{
    // Must come before the builders: newStepArea() writes into this record, and the area functions
    // register their cards, chips and rows in it.
    m_builtStep = BuiltStep{};
    if (m_flow->summaryOpen()) {
        return buildSummary();
    }
    switch (m_flow->step()) {
    case 0: return buildTenants();
    case 1: return buildUserType();
    case 2: return buildLocations();
    default: return buildDevices();
    }
}

// Splits a step into a fixed part and a changing one. The heading and inputs added by the builder
// stay put, while this area can be emptied and filled again by updateStep() when the state
// changes.
QWidget* SetupPage::newStepArea(QWidget* box)
{
    auto* area = new QWidget(box);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_builtStep->area = area;
    fillArea();
    return area;
}

// Sums up as text whatever would make the area look different; updateStep() refills the area when
// the text differs. The selected card is left out on purpose, as showChoice() changes it without a
// refill. Anything new that an area draws from the state must be added here or updated separately,
// or it will go stale.
QString SetupPage::areaShape() const
{
    const LocationSetupState& now = state();
    QStringList shape;
    if (m_flow->summaryOpen()) {
        const bool arabic = isAr(this);
        shape << QStringLiteral("summary") << setupTenantName(now, arabic) << setupLocationName(now, language())
              << setupDeviceLabel(m_name->text(), arabic)
              << QString::number(int(now.selection.isPersonalDevice.value_or(false)))
              << QString::number(int(losesOwnAccess())) << (m_bindError ? u'!' + *m_bindError : QStringLiteral("-"));
        return shape.join(QChar(0x1f));
    }
    // A list's way of showing: loading, its failure, empty, or its items.
    const auto listShape = [&shape, this](const auto& list) {
        // A list not asked for yet looks like one being loaded, the same as in the areas
        // themselves, so the change from idle to loading causes no refill.
        if (list.isLoading() || list.isIdle()) {
            shape << QStringLiteral("loading");
        } else if (const std::optional<Failure> failure = list.failure()) {
            shape << QStringLiteral("failure") << failureText(*failure, language(), {});
        } else if (list.itemsOrEmpty().empty()) {
            shape << QStringLiteral("empty");
        } else {
            shape << QStringLiteral("items");
        }
    };
    switch (m_flow->step()) {
    case 0:
        shape << QStringLiteral("tenants");
        for (const TenantEntity& tenant : tenants()) {
            shape << tenant.id << (isAr(this) ? tenant.companyNameAr : tenant.companyNameEn);
        }
        break;
    case 1: shape << QStringLiteral("types"); break;
    case 2:
        // The cards of further pages are added to those shown (and the
        // footer follows the paging) without a new shape.
        shape << QStringLiteral("locations") << now.locations.search;
        listShape(now.locations.list);
        // The empty message quotes the text in the search field, so that text becomes part of the
        // shape. With cards on show the typed text does not matter until the list answers.
        if (shape.back() == QLatin1String("empty")) {
            shape << m_search->text();
        }
        break;
    default: {
        shape << QStringLiteral("devices");
        const PagedAsync<Device>& list = now.devices.list;
        listShape(list);
        if (shape.back() == QLatin1String("items")) {
            const int total = list.meta() && list.meta()->total() ? *list.meta()->total() : int(list.itemsOrEmpty().size());
            // Unlike locations, a further page of devices gives a new shape and a full refill of
            // the chips. Two devices with nothing more to load give: devices, items, 2, 0, 0, and
            // then both names.
            shape << QString::number(total) << QString::number(int(list.isLoadingMore()))
                  << QString::number(int(list.canLoadMore()));
            for (const Device& device : list.itemsOrEmpty()) {
                shape << device.deviceName;
            }
        }
        break;
    }
    }
    return shape.join(QChar(0x1f));
}

void SetupPage::fillArea()
{
    BuiltStep& built = *m_builtStep;
    // Deletes the cards, chips and footer in one go. The lists cleared below still point at them,
    // so nothing may use those lists before they are empty.
    delete built.content.data();
    built.cards.clear();
    built.rows = nullptr;
    built.ids.clear();
    built.footer = nullptr;
    built.footerShape.clear();
    built.chips.clear();
    // Recorded from the same state that the area is about to be filled from, so the next
    // comparison starts out equal.
    built.shape = areaShape();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    if (m_flow->summaryOpen()) {
        fillSummaryArea(content);
    } else {
        switch (m_flow->step()) {
        case 0: fillTenantsArea(content); break;
        case 1: fillUserTypeArea(content); break;
        case 2: fillLocationsArea(content); break;
        default: fillDevicesArea(content); break;
        }
    }
    built.area->layout()->addWidget(content);
    built.content = content;
}

void SetupPage::updateStep()
{
    BuiltStep& built = *m_builtStep;
    const bool locations = !m_flow->summaryOpen() && m_flow->step() == 2;
    bool continues = true;
    if (locations && built.rows) {
        // A further page of the same list: the cards shown stay, the new
        // ones are added after them.
        const std::vector<SelectLocationEntity>& items = state().locations.list.itemsOrEmpty();
        // The cards can stay only if their ids are the start of the new list. Ids 11, 12, 13
        // followed by 11, 12, 13, 14 add one card; a list of 11, 14, 13, 15 differs at the second
        // place and refills the area, as does a shorter one.
        continues = items.size() >= built.ids.size();
        for (size_t at = 0; continues && at < built.ids.size(); ++at) {
            continues = items[at].id == built.ids[at];
        }
    }
    if (!continues || areaShape() != built.shape) {
        fillArea();
    } else if (locations && built.rows) {
        addLocationCards(state().locations.list.itemsOrEmpty());
        fillLocationsFooter();
    }
    // Kept cards and chips still show the earlier choice and clashes, so both are brought up to
    // date after either path.
    showChoice();
    showClashes();
    if (!m_flow->summaryOpen() && m_flow->step() == 3) {
        m_name->setErrorText(duplicateError() ? duplicateError() : m_flow->nameError());
    }
    if (locations) {
        // A further page may have brought in the location the device is bound to, which was not
        // there to select before.
        preselectBoundLocation();
    }
}

// The keys have to match those stored with the cards: the tenant's id, "personal" or "shared", or
// the location's id as digits. No selection gives an empty optional, which equals no key and
// leaves every card unselected.
std::optional<QString> SetupPage::chosenKey() const
{
    const WizardSelection& selection = state().selection;
    switch (m_flow->step()) {
    case 0: return selection.tenant ? std::optional<QString>(selection.tenant->id) : std::nullopt;
    case 1:
        if (!selection.isPersonalDevice) {
            return std::nullopt;
        }
        return *selection.isPersonalDevice ? QStringLiteral("personal") : QStringLiteral("shared");
    case 2:
        return selection.location ? std::optional<QString>(QString::number(selection.location->id)) : std::nullopt;
    default: return std::nullopt;
    }
}

// A tap does not select its card directly. It sends an event, and the selection shows up here once
// the state has taken it, so cards and state cannot drift apart.
void SetupPage::showChoice()
{
    if (!m_builtStep || m_builtStep->cards.empty()) {
        return;
    }
    const std::optional<QString> chosen = chosenKey();
    for (const auto& [key, card] : m_builtStep->cards) {
        card->setSelected(chosen == key);
    }
}

void SetupPage::showClashes()
{
    if (!m_builtStep || m_builtStep->chips.empty()) {
        return;
    }
    // The registered name the typed one repeats is drawn in the error colour.
    const QString typed = m_name->text().trimmed().toLower();
    for (BuiltStep::Chip& chip : m_builtStep->chips) {
        const bool clash = !typed.isEmpty() && chip.name == typed;
        // Runs on each keystroke, so chips whose state stays the same are skipped and at most a
        // few are redrawn.
        if (clash == chip.clash) {
            continue;
        }
        chip.clash = clash;
        chip.label->setObjectName(clash ? QStringLiteral("setupDeviceClash") : QStringLiteral("setupDevice"));
        chip.label->setColorOf([clash](const QWidget* w) {
            return readableInk(w, clash ? colorScheme(w).error : colorScheme(w).primary);
        });
        // The chip is the label's parent because its layout adopted the label. DeviceChip has no
        // Q_OBJECT macro, so qobject_cast could not be used for it.
        if (auto* pill = dynamic_cast<DeviceChip*>(chip.label->parentWidget())) {
            pill->setClash(clash);
        }
    }
}

QWidget* SetupPage::buildTenants()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setSpacing(16);
    column->addWidget(intro(bilingualText(this, "Which tenant is this device for?", "لأي شركة هذا الجهاز؟"),
                            bilingualText(this,
                                          "You have access to the tenants listed below. Select the organisation this counter will belong to.",
                                          "لديك وصول إلى الشركات أدناه. اختر المنظمة التي ينتمي إليها هذا الجهاز.")));
    column->addWidget(newStepArea(box));
    column->addStretch(1);
    return box;
}

void SetupPage::fillTenantsArea(QWidget* into)
{
    auto* cells = new QWidget;
    // The space for the cards is estimated from the page's width, less the rail and margins,
    // because the new widget has not been laid out yet. A wide page of 1300 gives 880, so (880 +
    // 16 + 265) / 266 = 4 columns of 208.
    QGridLayout* grid = cellGrid(cells, std::max(300, width() - (m_builtWide ? 420 : 40)), m_builtWide ? 250 : 150);
    const bool arabic = isAr(this);
    const std::optional<QString> chosen = chosenKey();
    int index = 0;
    for (const TenantEntity& tenant : tenants()) {
        QString name = arabic ? tenant.companyNameAr : tenant.companyNameEn;
        // A tenant without a name in this language shows its id, so the card, its monogram and its
        // accessible name are not left blank.
        if (name.isEmpty()) {
            name = tenant.id;
        }
        // The tenant's logo; its monogram where it has none or the logo
        // cannot be shown.
        const QString initials = setupInitials(name);
        const QString logo = tenant.logoSquarePath;
        // The icon is passed as a function that makes the widget, so it captures the initials and
        // the path by value and does not depend on this loop's variables.
        auto* card = new AppIconChoiceCard({.icon = std::function<QWidget*()>([initials, logo]() -> QWidget* {
                                                auto* monogram = new KitLabel(initials, TextRole::titleSmall, [](const QWidget* w) {
                                                    return readableInk(w, colorScheme(w).primary);
                                                });
                                                monogram->setWeight(700);
                                                monogram->setWordWrap(false);
                                                monogram->setAlignment(Qt::AlignCenter);
                                                if (logo.isEmpty()) {
                                                    return monogram;
                                                }
                                                // The card's badge gives its glyph a square a little under 25
                                                // wide: the logo stands in it, centred as a glyph is.
                                                auto* picture = new TenantLogo({.logoUrl = logo, .size = 24, .fallback = monogram});
                                                picture->setObjectName(QStringLiteral("setupTenantLogo"));
                                                return picture;
                                            }),
                                            .title = name,
                                            .subtitle = QString(),
                                            .selected = chosen == tenant.id,
                                            .onTap = [this, tenant] { chooseTenant(tenant); }});
        card->setObjectName(QStringLiteral("setupTenant-") + tenant.id);
        card->setAccessibleName(name);
        place(grid, card, index++);
        m_builtStep->cards.emplace_back(tenant.id, card);
    }
    into->layout()->addWidget(cells);
}

QWidget* SetupPage::buildUserType()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setSpacing(16);
    column->addWidget(intro(bilingualText(this, "Choose Setup Type", "اختر نوع الإعداد"),
                            bilingualText(this,
                                          "Select whether this device will be assigned to an employee or a location.",
                                          "حدّد ما إذا كان هذا الجهاز سيُخصّص لموظف أو لموقع.")));
    column->addWidget(newStepArea(box));
    column->addStretch(1);
    return box;
}

void SetupPage::fillUserTypeArea(QWidget* into)
{
    const std::optional<QString> chosen = chosenKey();
    const auto card = [this, chosen](bool personal) {
        const QString key = personal ? QStringLiteral("personal") : QStringLiteral("shared");
        const QString title = personal ? bilingualText(this, "Personal login", "تسجيل دخول شخصي")
                                       : bilingualText(this, "Shared store device", "جهاز متجر مشترك");
        auto* made = new AppIconChoiceCard(
            {.icon = personal ? BarGlyphs::person() : twoPeopleIcon(),
             .title = title,
             .subtitle = personal ? bilingualText(this, "Each person signs in with their own account on this device.",
                                                  "يقوم كل شخص بتسجيل الدخول بحسابه الخاص على هذا الجهاز.")
                                  : bilingualText(this, "Device acts as the identity — anyone at the counter operates it.",
                                                  "يستخدمه أي شخص في الموقع"),
             .selected = chosen == key,
             .onTap = [this, personal] { m_deps.binding->add(LocationSetupEvents::UserTypeSelected{personal}); },
             .horizontal = !m_builtWide});
        made->setObjectName(personal ? QStringLiteral("setupPersonal") : QStringLiteral("setupShared"));
        made->setAccessibleName(title);
        // Registered under the same key that chosenKey() returns; a card left out here would keep
        // the selection it was made with.
        m_builtStep->cards.emplace_back(key, made);
        return made;
    };
    auto* cells = new QWidget;
    cells->setMaximumWidth(700);
    if (m_builtWide) {
        auto* grid = new QGridLayout(cells);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(16);
        grid->addWidget(card(true), 0, 0);
        grid->addWidget(card(false), 0, 1);
    } else {
        auto* stack = new QVBoxLayout(cells);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(16);
        stack->addWidget(card(true));
        stack->addWidget(card(false));
    }
    into->layout()->addWidget(cells);
}

QWidget* SetupPage::buildLocations()
{
    const LocationSetupState& now = state();
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setSpacing(16);
    const QString tenant = setupTenantName(now, isAr(this));
    column->addWidget(intro(bilingualText(this, "Which branch will this device serve?", "ما الفرع الذي سيخدمه هذا الجهاز؟"),
                            bilingualText(this, "Select a location under ", "اختر موقعًا تحت ") + tenant
                                + bilingualText(this, ". Only locations you have access to are shown.",
                                                ". تظهر فقط المواقع التي لديك وصول إليها.")));
    // The lasting search field is lent to this step. The next full rebuild takes it back to the
    // page before this box is deleted.
    m_search->setParent(box);
    m_search->show();
    column->addWidget(m_search);
    column->addWidget(newStepArea(box));
    column->addStretch(1);
    preselectBoundLocation();
    return box;
}

void SetupPage::preselectBoundLocation()
{
    // The rebind starts from the current location, chosen once it is among
    // the pages shown.
    const LocationSetupState& now = state();
    const AppSessionSnapshot* snapshot = m_deps.session ? m_deps.session->state().snapshot.get() : nullptr;
    // Stops as soon as any location is selected, so the user's own choice is not replaced when a
    // later page brings in the bound location.
    if (!m_deps.rebind || now.selection.location || !snapshot || !snapshot->boundLocation) {
        return;
    }
    for (const SelectLocationEntity& location : now.locations.list.itemsOrEmpty()) {
        if (location.id == snapshot->boundLocation->id) {
            // Queued because this runs in the middle of a rebuild, and selecting changes the state
            // being drawn. The location is copied, since the list may have been replaced by then.
            QMetaObject::invokeMethod(this, [this, location] {
                m_deps.binding->add(LocationSetupEvents::LocationSelected{location});
            }, Qt::QueuedConnection);
            return;
        }
    }
}

void SetupPage::fillLocationsArea(QWidget* into)
{
    const LocationSetupState& now = state();
    auto* column = static_cast<QVBoxLayout*>(into->layout());
    const PagedAsync<SelectLocationEntity>& list = now.locations.list;
    if (list.isLoading() || list.isIdle()) {
        auto* loading = new KitLabel(bilingualText(this, "Loading…", "جارٍ التحميل…"), TextRole::bodyMedium);
        loading->setMinimumHeight(120);
        loading->setAlignment(Qt::AlignCenter);
        column->addWidget(loading);
    } else if (const std::optional<Failure> failure = list.failure()) {
        auto* retry = new AppActionButton({.label = bilingualText(this, "Retry", "إعادة المحاولة"),
                                           .onTap = [this] { m_deps.binding->add(LocationSetupEvents::LocationsRequested{true}); },
                                           .primary = false});
        column->addWidget(new ZarvoBanner({.message = failureText(*failure, language(),
                                                                  bilingualText(this, "Failed to load", "فشل التحميل")),
                                           .tone = ZarvoBannerTone::error}));
        column->addWidget(retry, 0, Qt::AlignLeading);
    } else if (list.itemsOrEmpty().empty()) {
        const bool searching = !now.locations.search.trimmed().isEmpty();
        auto* title = new KitLabel(searching ? bilingualText(this, "No matching locations", "لا توجد مواقع مطابقة")
                                             : bilingualText(this, "No locations available", "لا توجد مواقع متاحة"),
                                   TextRole::titleMedium);
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
        auto* text = new KitLabel(searching ? bilingualText(this, "No locations match ", "لا توجد مواقع تطابق ") + u'"'
                                                  + m_search->text() + QStringLiteral("\".")
                                            : bilingualText(this, "There are no locations to set up under this tenant yet.",
                                                            "لا توجد مواقع لإعدادها ضمن هذه المنشأة بعد."),
                                  TextRole::bodyMedium);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        column->addWidget(text);
        if (searching) {
            column->addWidget(new AppActionButton({.label = bilingualText(this, "Clear search", "مسح البحث"),
                                                   .onTap = [this] { m_search->clearQuery(); },
                                                   .primary = false}),
                              0, Qt::AlignCenter);
        }
    } else {
        auto* cells = new LocationCardRows(m_builtWide ? 350 : 190);
        m_builtStep->rows = cells;
        // The footer is a holder that stays while its content changes, so paging swaps the button
        // for the loading text without moving the cards above it.
        m_builtStep->footer = new QWidget;
        auto* footer = new QVBoxLayout(m_builtStep->footer);
        footer->setContentsMargins(0, 0, 0, 0);
        addLocationCards(list.itemsOrEmpty());
        column->addWidget(cells);
        column->addWidget(m_builtStep->footer);
        fillLocationsFooter();
    }
}

void SetupPage::addLocationCards(const std::vector<SelectLocationEntity>& items)
{
    BuiltStep& built = *m_builtStep;
    const std::optional<QString> chosen = chosenKey();
    // Starts after the cards already made. The first fill finds no ids and adds everything; with
    // 20 cards in place and 40 items it adds those from 20 to 39. updateStep() has checked
    // beforehand that the first ones are still the same.
    for (size_t at = built.ids.size(); at < items.size(); ++at) {
        const SelectLocationEntity& location = items[at];
        QString name = location.getLocalizedName(language());
        if (name.isEmpty()) {
            name = u'#' + QString::number(location.id);
        }
        const QString key = QString::number(location.id);
        auto* card = new AppIconChoiceCard(
            {.icon = BarGlyphs::pin(),
             .title = name,
             .subtitle = location.code && !location.code->isEmpty() ? bilingualText(this, "Code: ", "الرمز: ") + *location.code
                                                                     : QString(),
             .selected = chosen == key,
             .onTap = [this, location] {
                 // A refused name was refused for the location chosen before, so it must not block
                 // the same name at another one.
                 m_flow->clearNameError();
                 m_deps.binding->add(LocationSetupEvents::LocationSelected{location});
             }});
        card->setObjectName(QStringLiteral("setupLocation-") + key);
        card->setAccessibleName(name);
        // Rows, ids and keyed cards grow together. The number of ids decides where the next call
        // starts, so skipping one of them would repeat or lose a card.
        built.rows->append(card);
        built.ids.push_back(location.id);
        built.cards.emplace_back(key, card);
    }
}

void SetupPage::fillLocationsFooter()
{
    BuiltStep& built = *m_builtStep;
    const PagedAsync<SelectLocationEntity>& list = state().locations.list;
    const QString shape = list.isLoadingMore() ? QStringLiteral("loading")
                          : list.canLoadMore() ? QStringLiteral("more")
                                               : QStringLiteral("none");
    // fillArea() empties the recorded shape, which equals none of the three names, so the first
    // call for a new area goes through. Later ones act only when the paging state changes.
    if (shape == built.footerShape) {
        return;
    }
    built.footerShape = shape;
    QWidget* footer = built.footer;
    // The loop runs over a list that findChildren() has already copied, so deleting while looping
    // is fine. The layout drops its items as their widgets go.
    for (QWidget* old : footer->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        delete old;
    }
    if (list.isLoadingMore()) {
        auto* more = new KitLabel(bilingualText(this, "Loading…", "جارٍ التحميل…"), TextRole::bodySmall);
        more->setMinimumHeight(48);
        more->setAlignment(Qt::AlignCenter);
        footer->layout()->addWidget(more);
    } else if (list.canLoadMore()) {
        auto* more = new AppActionButton({.label = bilingualText(this, "Load more", "عرض المزيد"),
                                          .onTap = [this] { requestMore(); },
                                          .primary = false});
        more->setObjectName(QStringLiteral("setupLoadMore"));
        static_cast<QVBoxLayout*>(footer->layout())->addWidget(more, 0, Qt::AlignCenter);
    }
}

QWidget* SetupPage::buildDevices()
{
    const LocationSetupState& now = state();
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setSpacing(16);
    const QString location = setupLocationName(now, language());
    column->addWidget(intro(
        bilingualText(this, "Name this device", "تسمية هذا الجهاز"),
        bilingualText(this, "Pick a unique name for this terminal at ", "اختر اسمًا فريدًا لهذا الجهاز في ") + location
            + bilingualText(this,
                            ". Devices already registered at this location are listed below for reference — choose a name that's not in use.",
                            ". الأجهزة المسجّلة في هذا الموقع مدرجة أدناه للمرجع — اختر اسمًا غير مستخدم.")));
    // The lasting name field is placed above the area, so the chips below can be filled again
    // while the user is typing in it. Its error is set anew because the location, and with it the
    // list compared against, may have changed.
    m_name->setParent(box);
    m_name->setErrorText(duplicateError() ? duplicateError() : m_flow->nameError());
    m_name->show();
    m_name->setMaximumWidth(768);
    column->addWidget(m_name);
    column->addWidget(newStepArea(box));
    column->addStretch(1);
    return box;
}

void SetupPage::fillDevicesArea(QWidget* into)
{
    const LocationSetupState& now = state();
    auto* column = static_cast<QVBoxLayout*>(into->layout());
    const PagedAsync<Device>& list = now.devices.list;
    if (list.isLoading() || list.isIdle()) {
        auto* loading = new KitLabel(bilingualText(this, "Loading…", "جارٍ التحميل…"), TextRole::bodyMedium);
        loading->setMinimumHeight(120);
        loading->setAlignment(Qt::AlignCenter);
        column->addWidget(loading);
    } else if (const std::optional<Failure> failure = list.failure()) {
        column->addWidget(new ZarvoBanner({.message = failureText(*failure, language(),
                                                                  bilingualText(this, "Failed to load", "فشل التحميل")),
                                           .tone = ZarvoBannerTone::error}));
        column->addWidget(new AppActionButton({.label = bilingualText(this, "Retry", "إعادة المحاولة"),
                                               .onTap = [this] {
                                                   m_deps.binding->add(LocationSetupEvents::RegisteredDevicesRequested{true});
                                               },
                                               .primary = false}),
                          0, Qt::AlignLeading);
    } else if (list.itemsOrEmpty().empty()) {
        auto* note = new KitLabel(bilingualText(this, "No devices are registered at this location yet — this will be the first.",
                                                "لا توجد أجهزة مسجّلة في هذا الموقع بعد — سيكون هذا أول جهاز."),
                                  TextRole::bodyMedium, [](const QWidget* w) { return colorScheme(w).outline; });
        note->setWordWrap(true);
        column->addWidget(note);
    } else {
        // The total can be larger than the number of chips, as it counts pages still to come.
        // Without a total from the list, the devices loaded so far are counted.
        const int total = list.meta() && list.meta()->total() ? *list.meta()->total() : int(list.itemsOrEmpty().size());
        // The line, then the total in a pill of its own: a number that stays
        // whole and apart from the text in either direction.
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        auto* lead = new KitLabel(bilingualText(this, "Already registered at this location: ", "مسجّل في هذا الموقع"),
                                  TextRole::labelLarge);
        lead->setWordWrap(false);
        line->addWidget(lead);
        AppPill* count = AppPill::tone({.label = QString::number(total), .tone = AppPillTone::primary, .uppercase = false});
        count->setObjectName(QStringLiteral("setupDeviceTotal"));
        line->addWidget(count);
        line->addStretch(1);
        column->addLayout(line);
        auto* chips = new QWidget;
        chips->setMaximumWidth(768);
        auto* wrap = new WrapLayout(8, 8, WrapLayout::Align::start, chips);
        wrap->setContentsMargins(0, 0, 0, 0);
        const QString typed = m_name->text().trimmed().toLower();
        for (const Device& device : list.itemsOrEmpty()) {
            const QString name = device.deviceName.toLower();
            const bool clash = !typed.isEmpty() && name == typed;
            auto* label = new KitLabel(device.deviceName, TextRole::labelLarge, [clash](const QWidget* w) {
                return readableInk(w, clash ? colorScheme(w).error : colorScheme(w).primary);
            });
            label->setWordWrap(false);
            label->setObjectName(clash ? QStringLiteral("setupDeviceClash") : QStringLiteral("setupDevice"));
            auto* chip = new DeviceChip(label);
            chip->setClash(clash);
            wrap->addWidget(chip);
            // Keeps the lower-cased name for comparing while the label shows the name as
            // registered. The clash flag has to match what was just drawn, since showClashes()
            // skips chips whose flag is unchanged.
            m_builtStep->chips.push_back({name, label, clash});
        }
        column->addWidget(chips);
        if (list.isLoadingMore()) {
            column->addWidget(new KitLabel(bilingualText(this, "Loading…", "جارٍ التحميل…"), TextRole::bodySmall));
        } else if (list.canLoadMore()) {
            column->addWidget(new AppActionButton({.label = bilingualText(this, "Load more", "عرض المزيد"),
                                                   .onTap = [this] { requestMore(); },
                                                   .primary = false}),
                              0, Qt::AlignCenter);
        }
    }
}

QWidget* SetupPage::buildSummary()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setSpacing(16);
    column->addWidget(intro(bilingualText(this, "Summary Confirmation", "تأكيد الملخص"),
                            bilingualText(this, "Please review and confirm the submitted data.",
                                          "يرجى مراجعة البيانات المُدخلة وتأكيدها.")));
    column->addWidget(newStepArea(box));
    column->addStretch(1);
    return box;
}

void SetupPage::fillSummaryArea(QWidget* into)
{
    const LocationSetupState& now = state();
    const bool arabic = isAr(this);
    auto* column = static_cast<QVBoxLayout*>(into->layout());
    const bool personal = now.selection.isPersonalDevice.value_or(false);
    const std::vector<std::pair<QString, QString>> rows = {
        {bilingualText(this, "Tenant", "الشركة"), setupTenantName(now, arabic)},
        {bilingualText(this, "Location", "الموقع"), setupLocationName(now, language())},
        {bilingualText(this, "Device", "الجهاز"), setupDeviceLabel(m_name->text(), arabic)},
        {bilingualText(this, "Mode", "الوضع"), personal ? bilingualText(this, "Personal Use", "استخدام شخصي")
                                                         : bilingualText(this, "Shared location", "موقع مشترك")},
    };
    // Matched to the rows by index, so both lists need the same order and the same length; a row
    // added above needs its icon here.
    const std::vector<StrokeIcon> icons = {stepIcon(SetupStepId::tenant), stepIcon(SetupStepId::location),
                                           stepIcon(SetupStepId::device), personal ? BarGlyphs::person() : groupIcon()};
    auto* body = new QWidget;
    auto* list = new QVBoxLayout(body);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(8);
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& [label, value] = rows[i];
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        auto* tile = new AppIconTile({.icon = icons[i],
                                      .tintOf = [](const QWidget* w) { return colorScheme(w).primary; },
                                      .background = QColor(),
                                      .foreground = QColor(),
                                      .size = 38,
                                      .iconSize = 20,
                                      .radius = 10,
                                      .outlined = false});
        tile->setFocusPolicy(Qt::NoFocus);
        line->addWidget(tile, 0, Qt::AlignTop);
        auto* pair = new QVBoxLayout;
        pair->setSpacing(2);
        pair->addWidget(new KitLabel(label.toUpper(), TextRole::labelSmall,
                                     [](const QWidget* w) { return colorScheme(w).outline; }));
        auto* shown = new KitLabel(value, TextRole::titleSmall);
        shown->setAccessibleName(label + QStringLiteral(": ") + value);
        pair->addWidget(shown);
        line->addLayout(pair, 1);
        list->addLayout(line);
    }
    auto* card = new AppSectionCard({.body = body, .bodyPadding = EdgeInsets::symmetric(20, 10), .shadow = true, .tinted = true});
    card->setObjectName(QStringLiteral("setupSummaryCard"));
    card->setMaximumWidth(768);
    column->addWidget(card);
    if (losesOwnAccess()) {
        auto* warning = new ZarvoBanner(
            {.message = bilingualText(this, "Switching to store mode removes your own device-management access.",
                                      "يؤدي التحويل إلى وضع المتجر إلى إلغاء صلاحيتك في إدارة الجهاز. يتطلب ادخال بياناتك كمسؤول لاجراء اي تغييرات."),
             .tone = ZarvoBannerTone::warning});
        warning->setObjectName(QStringLiteral("rebindOwnAccess"));
        warning->setMaximumWidth(768);
        column->addWidget(warning);
    }
    if (m_bindError) {
        auto* error = new ZarvoBanner({.message = *m_bindError, .tone = ZarvoBannerTone::error});
        error->setObjectName(QStringLiteral("rebindBindError"));
        error->setMaximumWidth(680);
        column->addWidget(error);
        auto* retry = new AppActionButton({.label = bilingualText(this, "Retry", "إعادة المحاولة"),
                                           .onTap = [this] {
                                               m_bindError.reset();
                                               // Goes through the normal path again, so a retry
                                               // meets the same checks and the same administrator
                                               // gate as the first attempt.
                                               pressPrimary();
                                           },
                                           .primary = false});
        retry->setObjectName(QStringLiteral("rebindRetry"));
        column->addWidget(retry, 0, Qt::AlignLeading);
    }
}

// Makes the view for all three endings and serves both as the page's content and as the body of
// the sheet. The case of an ended session comes first, because it holds for a rebind as well and
// allows no way on but signing in again.
QWidget* SetupPage::buildSuccess()
{
    const LocationSetupState& now = state();
    const bool arabic = isAr(this);
    AppSuccessSheet::Args args;
    if (m_requiresLogout) {
        // A personal device's first bind leaves the session without access:
        // only a new sign-in goes on from here.
        args.title = bilingualText(this, "Device registered", "تمّ تسجيل الجهاز");
        args.message = bilingualText(
            this,
            "This device is now a personal device, so the current session is no longer valid. Reset the app to sign out, then sign in again to continue.",
            "أصبح هذا الجهاز الآن جهازًا شخصيًا، ولم تعد الجلسة الحالية صالحة. أعد تعيين التطبيق لتسجيل الخروج، ثم سجّل الدخول مرة أخرى للمتابعة.");
        args.actionLabel = bilingualText(this, "Reset app", "إعادة تعيين التطبيق");
        args.onAction = [this] {
            // The sheet exists only for a narrow first setup; as page content there is nothing to
            // close.
            if (m_successSheet) {
                m_successSheet->close();
            }
            if (m_deps.signIn) {
                // A real sign-out: the user token ends at the back-end too.
                m_deps.signIn->requestLogout(false);
            }
        };
    } else if (m_deps.rebind) {
        const QString where = setupLocationName(now, language());
        const QString under = setupTenantName(now, arabic);
        args.title = m_wasBound ? bilingualText(this, "Device reassigned", "تمّت إعادة ربط الجهاز")
                                : bilingualText(this, "Device registered", "تمّ تسجيل الجهاز");
        if (m_wasBound) {
            args.message = bilingualText(this, "This device is now bound to ", "هذا الجهاز مرتبط الآن بـ ") + where
                           + bilingualText(this, " under ", " ضمن ") + under + u'.';
        } else {
            args.message = bilingualText(this, "This device is now bound to ", "تمّ ربط هذا الجهاز بـ ") + where
                           + bilingualText(this, " under ", " ضمن ") + under
                           + bilingualText(this, " for the first time.", " لأول مرة.");
        }
        args.actionLabel = bilingualText(this, "Done", "تم");
        args.onAction = [this] {
            // Someone whose own access went with the switch to shared mode is taken to the landing
            // page instead of back to the settings. No sheet is closed here, as a rebind shows its
            // success in the page.
            if (m_losesOwnAccess) {
                m_deps.navigation.go(resolvePath(LandingRoutes::landing));
            } else if (m_deps.rebind->onExit) {
                m_deps.rebind->onExit();
            }
        };
    } else {
        args.title = bilingualText(this, "You're all set!", "اكتمل الإعداد!");
        args.message = bilingualText(this, "This device is now bound to ", "هذا الجهاز الآن مرتبط بـ ")
                       + setupLocationName(now, language()) + bilingualText(this, " under ", " تحت ")
                       + setupTenantName(now, arabic)
                       + bilingualText(this, ". You can start taking orders and recording attendance right away.",
                                       ". يمكنك البدء في تلقي الطلبات وتسجيل الحضور فورًا.");
        args.actionLabel = bilingualText(this, "Continue to dashboard", "المتابعة إلى لوحة التحكم");
        args.onAction = [this] {
            if (m_successSheet) {
                m_successSheet->close();
            }
            m_deps.navigation.go(resolvePath(LandingRoutes::landing));
        };
    }
    // An optional extra from the host, shown under the message in each of the three cases.
    if (m_deps.enrolmentIndicator) {
        args.detail = m_deps.enrolmentIndicator();
    }
    auto* sheet = new AppSuccessSheet(std::move(args));
    sheet->setObjectName(QStringLiteral("setupSuccess"));
    return sheet;
}

void SetupPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Within one width class the layouts follow the resize by themselves; only crossing 920 calls
    // for a new tree.
    if (wide() != m_builtWide) {
        scheduleRebuild();
    }
}

bool SetupPage::hostIsUnbounded() const
{
    // Inside a scroll area's content the height is the content's own: the
    // wizard, which scrolls its steps itself, would grow with them.
    for (const QWidget* at = this; at && !at->isWindow(); at = at->parentWidget()) {
        const QWidget* parent = at->parentWidget();
        // The content of a scroll area is a child of its viewport, and the viewport a child of the
        // area, so the test looks two levels up. Comparing with viewport() leaves out other
        // children, such as the scroll bars.
        const auto* area = parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
        if (area && area->viewport() == parent) {
            return true;
        }
    }
    return false;
}

void SetupPage::fitHeightToHost()
{
    if (!m_deps.rebind) {
        return;
    }
    // The window's resizes change the share.
    if (m_watchedWindow != window()) {
        if (m_watchedWindow) {
            m_watchedWindow->removeEventFilter(this);
        }
        m_watchedWindow = window();
        if (m_watchedWindow != this) {
            m_watchedWindow->installEventFilter(this);
        }
    }
    if (hostIsUnbounded()) {
        // Inside an unbounded host the wizard takes 80 % of the device height and scrolls its
        // steps within that: 900 gives 720, and 768 gives 614 after rounding.
        setFixedHeight(int(std::lround(0.8 * deviceSizeHeight(this))));
        m_heightFixed = true;
    } else if (m_heightFixed) {
        // A host that bounds it again: the wizard fills what it is given.
        setMinimumHeight(0);
        // A fixed height sets both the minimum and the maximum, so both are released. The flag
        // limits this to a height fixed here and leaves limits set by others alone.
        setMaximumHeight(QWIDGETSIZE_MAX);
        m_heightFixed = false;
    }
}

bool SetupPage::event(QEvent* event)
{
    // The base class handles the event first, so by the time the height is worked out the page
    // already has its new parent and window.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        fitHeightToHost();
    }
    return handled;
}

bool SetupPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize) {
        fitHeightToHost();
    }
    // The resize is only watched, not consumed: the window still receives it.
    return QWidget::eventFilter(watched, event);
}

void SetupPage::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter(this).fillRect(rect(), pageBackground(this));
}

} // namespace zarvo
