/*
 * Shows a country button and a number edit in one rounded frame that the widget paints itself,
 * with an error label below. The controller holds the number: an edit is handed to it as raw text,
 * and its state is then formatted and written back into the button and the edit. A country picked
 * in the sheet comes back the same way, through the controller's change signal. No error appears
 * until the first edit or the first validate() call.
 */
#include "ui/widgets/inputs/phone_field_view.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarvo {

namespace {

QColor phoneErrorOf(const QWidget* w) { return colorScheme(w).error; }

QString countryLabel(const QString& region)
{
    return region + QStringLiteral("  +") + QString::number(PhoneNumbers::dialCodeOf(region)) + QStringLiteral("  ▾");
}

// Finds the cursor index just after the given count of digits and plus signs, passing over the
// separators that formatting puts in. For "50 123 4567" and a count of 3 the third digit sits at
// index 3, so the result is 4. When the text holds fewer digits the cursor goes to its end.
int positionAfterDigits(const QString& text, int digits)
{
    if (digits <= 0) {
        return 0;
    }
    int n = 0;
    for (int i = 0; i < text.size(); ++i) {
        n += text.at(i).isDigit() || text.at(i) == u'+' ? 1 : 0;
        if (n == digits) {
            return i + 1;
        }
    }
    return int(text.size());
}

} // namespace

PhoneFieldView::PhoneFieldView(Args args, QWidget* parent)
    : QWidget(parent), m_controller(args.controller), m_args(std::move(args))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_box = new QWidget(this);
    // Dial code and number read in order on Arabic pages too; the error
    // line under them follows the page.
    m_box->setLayoutDirection(Qt::LeftToRight);
    markLeftToRightIsland(m_box);
    auto* row = new QHBoxLayout(m_box);
    row->setContentsMargins(8, 6, 12, 6);
    m_box->setMinimumHeight(56);
    row->setSpacing(8);
    m_country = new QPushButton(m_box);
    m_country->setFlat(true);
    m_country->setCursor(Qt::PointingHandCursor);
    m_country->setFont(textTheme(this).labelLarge().font());
    connect(m_country, &QPushButton::clicked, this, &PhoneFieldView::pickCountry);
    row->addWidget(m_country);
    m_edit = new AppLineEdit(m_box);
    m_edit->setFont(textTheme(this).bodyLarge().font());
    m_edit->setPlaceholderText(QStringLiteral("5X XXX XXXX"));
    m_edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // The frame is painted by this widget, not by the edit, so the edit's focus changes have to be
    // watched to repaint it.
    m_edit->installEventFilter(this);
    QPalette pal = m_edit->palette();
    // Lets the fill drawn in paintEvent show through the edit.
    pal.setColor(QPalette::Base, Qt::transparent);
    m_edit->setPalette(pal);
    // textEdited fires for the user's edits but not for setText, so writing the formatted text
    // back does not come round as another edit.
    connect(m_edit, &QLineEdit::textEdited, this, &PhoneFieldView::onEdited);
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        if (m_args.onSubmitted) {
            m_args.onSubmitted();
        }
    });
    row->addWidget(m_edit, 1);
    column->addWidget(m_box);
    m_error = new KitLabel(QString(), TextRole::labelMedium, phoneErrorOf, this);
    m_error->setContentsMargins(16, 4, 0, 0);
    m_error->hide();
    column->addWidget(m_error);
    if (m_controller) {
        connect(m_controller, &PhoneController::changed, this, &PhoneFieldView::syncFromController);
    }
    setFocusProxy(m_edit);
    // m_interacted is still false here, so a number the controller already holds is shown without
    // being judged.
    syncFromController();
    retranslate();
    // The texts follow the window's language, whenever it changes.
    watchScopes(this, [this](int kinds) {
        if (kinds & ScopeChangedEvent::locale) {
            retranslate();
        }
    });
}

QString PhoneFieldView::invalidMessage(const QWidget* context)
{
    return kitText(context, QStringLiteral("Invalid mobile phone number"), QStringLiteral("رقم الجوال غير صالح"));
}

void PhoneFieldView::retranslate()
{
    m_edit->setAccessibleName(kitText(this, QStringLiteral("Phone number"), QStringLiteral("رقم الجوال")));
    // The message is stored as finished text, so one on display has to be built again in the new
    // language.
    if (!m_error->isHidden()) {
        refreshError();
    }
}

void PhoneFieldView::onEdited(const QString& raw)
{
    if (!m_controller || m_syncing) {
        return;
    }
    m_interacted = true;
    // Counted on the raw text before it is reformatted, since separators may come or go to the
    // left of the cursor. If "50123" with the cursor at 5 turns into "50 123", the count of 5 puts
    // the cursor at 6.
    const int digits = int(PhoneNumbers::dialable(raw.left(m_edit->cursorPosition())).size());
    m_controller->setNationalNumber(raw);
    // A change in the controller has already led here through its signal. An edit that adds only a
    // letter or a space leaves the controller as it was and sends no signal, so this call is what
    // removes the stray character from the edit.
    syncFromController();
    // Has to follow the sync, because setText moves the cursor to the end.
    m_edit->setCursorPosition(positionAfterDigits(m_edit->text(), digits));
    refreshError();
}

void PhoneFieldView::syncFromController()
{
    if (!m_controller) {
        return;
    }
    m_syncing = true;
    const QString shown = PhoneNumbers::formatAsTyped(m_controller->typed(), m_controller->regionCode());
    // Skipping an equal text keeps the cursor and the undo history, both of which setText would
    // reset.
    if (m_edit->text() != shown) {
        m_edit->setText(shown);
    }
    m_country->setText(countryLabel(m_controller->regionCode()));
    m_country->setAccessibleName(m_country->text());
    m_syncing = false;
    if (m_interacted) {
        refreshError();
    }
}

// Counts as interaction, so after a first check the error follows later changes of the controller
// too.
std::optional<QString> PhoneFieldView::validate()
{
    m_interacted = true;
    refreshError();
    const QString shown = shownError();
    return shown.isEmpty() ? std::nullopt : std::optional<QString>(shown);
}

// isHidden() reports the label's own hidden flag, not whether it is on screen, so the error is
// also found while the window is not showing yet.
QString PhoneFieldView::shownError() const { return m_error->isHidden() ? QString() : m_error->fullText(); }

void PhoneFieldView::refreshError()
{
    // An empty number is no error, so validate() returns none for a blank field.
    const bool invalid = m_controller && !m_controller->isEmpty() && !m_controller->isValidMobile();
    m_error->setText(invalid ? invalidMessage(this) : QString());
    m_error->setVisible(invalid);
    // The frame's colour depends on the error, so it is repainted along with the label.
    update();
}

void PhoneFieldView::pickCountry()
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    auto* list = new QListWidget(panel);
    useKitScrollBars(list);
    list->setAccessibleName(isAr(this) ? QStringLiteral("الدولة") : QStringLiteral("Country"));
    const QList<PhoneCountry> countries = PhoneNumbers::countries(zarvo::locale(this));
    for (const PhoneCountry& country : countries) {
        // The search below matches this whole text, so a country is found by its name or by its
        // dial code. The region code travels separately as item data and is never read back from
        // the text.
        auto* item = new QListWidgetItem(country.name + QStringLiteral("  +") + QString::number(country.dialCode), list);
        item->setData(Qt::UserRole, country.regionCode);
    }
    auto* search = new AppSearchBar({isAr(this) ? QStringLiteral("بحث") : QStringLiteral("Search"),
                                     isAr(this) ? QStringLiteral("بحث") : QStringLiteral("Search"),
                                     [list](const QString& text) {
                                         // Rows are hidden rather than removed, so clearing the
                                         // search brings them all back: every text contains the
                                         // empty string.
                                         for (int i = 0; i < list->count(); ++i) {
                                             list->item(i)->setHidden(
                                                 !list->item(i)->text().contains(text, Qt::CaseInsensitive));
                                         }
                                     }},
                                    panel);
    column->addWidget(search);
    column->addWidget(list, 1);
    panel->setMinimumHeight(420);
    // Guards against the field being destroyed while the sheet is still open; the sheet is then
    // dismissed without touching a controller.
    QPointer<PhoneFieldView> self(this);
    connect(list, &QListWidget::itemActivated, panel, [self, panel](QListWidgetItem* item) {
        if (self && self->m_controller) {
            self->m_controller->setRegionCode(item->data(Qt::UserRole).toString());
        }
        AppModal::dismiss(panel);
    });
    connect(list, &QListWidget::itemClicked, list, &QListWidget::itemActivated);
    SheetOptions options;
    options.title = isAr(this) ? QStringLiteral("اختر الدولة") : QStringLiteral("Select country");
    AppModal::openSheet(this, panel, options);
}

bool PhoneFieldView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void PhoneFieldView::paintEvent(QPaintEvent*)
{
    //  ┌ radius 8, white fill ──────────────────────┐
    //  │ 8 [SA +966 ▾] 8 50 123 4567 …………………… 12 │
    //  └────────────────────────────────────────────┘
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    const bool focused = m_edit->hasFocus();
    QColor border = withAlpha(scheme.outline, 0.2);
    double width = 1;
    // An error outranks focus, so a focused field with a wrong number keeps the error colour and
    // the thin line.
    if (!shownError().isEmpty()) {
        border = scheme.error;
    } else if (focused) {
        border = scheme.primary;
        width = 1.2;
    }
    p.setPen(QPen(border, width));
    p.setBrush(isDark(this) ? withAlpha(Qt::white, 0.02) : QColor(Qt::white));
    // A pen is centred on its path. Moving the path in by half a pixel makes the 1 px line cover
    // the box's outermost pixel instead of straddling its edge.
    p.drawRoundedRect(QRectF(m_box->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace zarvo
