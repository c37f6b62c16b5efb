/*
 * Builds a time of day from two wrapping wheels and hands it back through AppModal. Keys, the
 * mouse wheel and clicks all end in TimeWheel::step, which changes the wheel's value and reports
 * it; the dialog's callbacks then rebuild m_time from the new half and the half it already holds.
 * m_time is therefore the single result, read by confirm() when the modal closes. AppPickerFrame
 * only adds the title and close button, and its texts are filled in by the dialog.
 */
#include "ui/widgets/calendar/app_time_picker_dialog.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/scopes.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

namespace zarvo {

namespace {
constexpr int kVisibleRows = 5;
} // namespace

TimeWheel::TimeWheel(int count, int value, std::function<void(int)> onChanged, QWidget* parent)
    : QWidget(parent), m_count(count), m_value(value), m_onChanged(std::move(onChanged))
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TimeWheel::setValue(int value)
{
    // The double modulo is needed because % keeps the sign in C++: on a 24-value wheel, -1 gives
    // -1, then 23, then 23, while 24 gives 0. The count must be above zero.
    m_value = ((value % m_count) + m_count) % m_count;
    setAccessibleDescription(QString::number(m_value));
    update();
}

QSize TimeWheel::sizeHint() const
{
    return {80, 180};
}

// This is the path that calls m_onChanged. setValue alone repaints without reporting, so the
// dialog's m_time follows only changes made through here.
void TimeWheel::step(int by)
{
    setValue(m_value + by);
    if (m_onChanged) {
        m_onChanged(m_value);
    }
}

void TimeWheel::paintEvent(QPaintEvent*)
{
    //   value-2   quiet text
    //   value-1   variant text
    // ┌ value ──┐  the band: primary at 10 %, bold
    //   value+1
    //   value+2
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    // The values fade away from the band, each still read at 4.5:1.
    const QColor fading[] = {scheme.onSurface, scheme.onSurfaceVariantOr(), theme(this)->components.quietText};
    const double row = double(height()) / kVisibleRows;
    const QRectF band(0, row * 2, width(), row);
    QPainterPath shape;
    shape.addRoundedRect(band, 8, 8);
    // The stronger tint is the wheel's only sign of keyboard focus.
    painter.fillPath(shape, withAlpha(scheme.primary, hasFocus() ? 0.16 : 0.10));
    for (int i = 0; i < kVisibleRows; ++i) {
        const int offset = i - 2;
        const int shown = ((m_value + offset) % m_count + m_count) % m_count;
        const bool centre = offset == 0;
        painter.setFont(textTheme(this).titleMedium().withWeight(centre ? 700 : 400).font());
        // Indexed by distance from the band, 0 to 2, so a larger kVisibleRows would need more
        // colours in the array.
        painter.setPen(fading[std::abs(offset)]);
        painter.drawText(QRectF(0, row * i, width(), row), Qt::AlignCenter,
                         QStringLiteral("%1").arg(shown, 2, 10, QLatin1Char('0')));
    }
}

void TimeWheel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up) {
        step(-1);
    } else if (event->key() == Qt::Key_Down) {
        step(1);
    } else {
        QWidget::keyPressEvent(event);
    }
}

void TimeWheel::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta != 0) {
        // One event moves one value, however large its delta; a purely sideways scroll has a zero
        // y and moves nothing.
        step(delta > 0 ? -1 : 1);
    }
    // Accepted even when nothing moved, so the scroll does not pass on to a parent.
    event->accept();
}

void TimeWheel::mouseReleaseEvent(QMouseEvent* event)
{
    const double row = double(height()) / kVisibleRows;
    // At a height of 180 each row is 36 high: a release at y 150 falls in row 4 and steps by 2,
    // one at y 100 falls in row 2, the band, and does nothing.
    const int offset = int(event->position().y() / row) - 2;
    if (offset != 0) {
        step(offset);
    }
}

AppPickerFrame::AppPickerFrame(QString title, QWidget* child, bool compact, double width, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    m_title = new KitLabel(std::move(title), TextRole::titleSmall, {}, this);
    m_title->setWeight(800);
    header->addWidget(m_title, 1);
    header->addWidget(roundCloseButton([this] { AppModal::dismiss(this); }, this));
    column->addLayout(header);
    column->addSpacing(12);
    column->addWidget(child);
    // The dialog around a floating frame gives the card; the frame asks
    // for its width less that card's padding.
    if (!compact) {
        // A width of 320 asks for 280 here; a compact frame sets no minimum.
        setMinimumWidth(int(width) - 40);
    }
}

AppTimePickerDialog::AppTimePickerDialog(Args args, QWidget* parent)
    : QWidget(parent), m_time(args.initial.value_or(QTime(9, 0)))
{
    // Seconds are dropped, so an initial 14:37:52 comes back as 14:37 if nothing is changed.
    m_time = QTime(m_time.hour(), m_time.minute());
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_wheels = new QWidget(body);
    // Hours then minutes, left to right in every language.
    m_wheels->setLayoutDirection(Qt::LeftToRight);
    m_wheels->setFixedHeight(180);
    auto* row = new QHBoxLayout(m_wheels);
    row->setContentsMargins(0, 0, 0, 0);
    // Each callback replaces one half of m_time and keeps the other, so wrapping never carries:
    // stepping the minutes down from 10:59 gives 10:00, not 11:00.
    m_hours = new TimeWheel(24, m_time.hour(), [this](int hour) { m_time = QTime(hour, m_time.minute()); }, m_wheels);
    m_minutes =
        new TimeWheel(60, m_time.minute(), [this](int minute) { m_time = QTime(m_time.hour(), minute); }, m_wheels);
    auto* colon = new KitLabel(QStringLiteral(":"), TextRole::titleMedium, {}, m_wheels);
    row->addWidget(m_hours, 1);
    row->addWidget(colon);
    row->addWidget(m_minutes, 1);
    column->addWidget(m_wheels);
    column->addSpacing(12);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    m_confirm = new KitActionButton(KitActionButton::Look::primary, [this] { confirm(); }, body);
    m_confirm->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    actions->addWidget(m_confirm);
    column->addLayout(actions);
    setTabOrder(m_hours, m_minutes);
    setTabOrder(m_minutes, m_confirm);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new AppPickerFrame(QString(), body, args.compact, 320, this);
    layout->addWidget(m_frame);
    // Focus given to the dialog lands on the hours, the start of the tab order set above.
    setFocusProxy(m_hours);
    const auto retitle = [this] {
        m_frame->titleLabel()->setText(bilingualText(this, "Select time", "اختر الوقت"));
        m_confirm->setText(bilingualText(this, "Confirm", "تأكيد"));
        m_hours->setAccessibleName(bilingualText(this, "Hour", "الساعة"));
        m_minutes->setAccessibleName(bilingualText(this, "Minute", "الدقيقة"));
    };
    watchScopes(this, [retitle](int) { retitle(); });
    retitle();
}

// The modal's own close button is turned off because AppPickerFrame brings one, and maxWidth
// matches the 320 passed to that frame.
QCoro::Task<std::optional<QTime>> AppTimePickerDialog::show(QWidget* context, Args args)
{
    auto* picker = new AppTimePickerDialog(args);
    DialogOptions options;
    options.maxWidth = 320;
    options.showCloseButton = false;
    return AppModal::dialog<QTime>(context, picker, options);
}

void AppTimePickerDialog::confirm()
{
    AppModal::close(this, m_time);
}

} // namespace zarvo
