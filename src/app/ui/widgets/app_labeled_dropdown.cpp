/*
 * Stacks a small label over a tappable field and opens an anchored menu of choices from it. The
 * current value is looked up among the items to find the text the field draws, also used as its
 * accessible name. A value picked in the menu goes out through onChanged and leaves the widget as
 * it was; the field changes when setValue is called.
 */
#include "ui/widgets/app_labeled_dropdown.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/buttons/app_menus.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

// ┌ radius 8, fill surface-container-low, border outline 18 % × 0.6 ┐
// │ 12 [current label, body-medium 600, centre-start]  [⌄ 16] 12     │  40 high
// └──────────────────────────────────────────────────────────────────┘
class AppLabeledDropdown::Field : public KitTapTarget {
public:
    explicit Field(AppLabeledDropdown* owner) : KitTapTarget(owner)
    {
        setFixedHeight(40);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 0, 12, 0);
        row->setSpacing(8);
        m_text = new KitLabel(QString(), TextRole::bodyMedium, [](const QWidget* w) { return colorScheme(w).onSurface; },
                              this);
        m_text->setWeight(600);
        m_text->setElided(true);
        row->addWidget(m_text, 1, Qt::AlignVCenter);
        // Keeps the elided text clear of the chevron, which paintEvent draws by hand and the
        // layout knows nothing about.
        row->addSpacing(16);
        setOnTap([owner] { owner->openMenu(); });
    }
    void setText(const QString& text)
    {
        m_text->setText(text);
        setAccessibleName(text);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme s = colorScheme(this);
        QPainterPath shape;
        // The inset is half the 0.6 pen, so the outline lies wholly inside the widget instead of
        // being cut at its edges.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.3, 0.3, -0.3, -0.3), 8, 8);
        p.fillPath(shape, s.surfaceContainerLowOr());
        paintInk(p, shape, s.onSurface);
        p.setPen(QPen(withAlpha(s.outline, 0.18), 0.6));
        p.drawPath(shape);
        // Same 12 margin and 16 size as the row reserves: in a field 200 wide the chevron spans x
        // 172 to 188, mirrored for right-to-left.
        const QRectF chevron = rtlRect(QRectF(width() - 12 - 16, (height() - 16) / 2.0, 16, 16), width(), isRightToLeft());
        paintStrokeIcon(p, chevron, AppGlyphs::chevronDown(), s.onSurfaceVariantOr());
        paintFocusRing(p, shape);
    }

private:
    KitLabel* m_text;
};

AppLabeledDropdown::AppLabeledDropdown(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* label = new KitLabel(m_args.label, TextRole::labelSmall,
                               [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, this);
    label->setWeight(600);
    column->addWidget(label);
    m_field = new Field(this);
    column->addWidget(m_field);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setValue(m_args.value);
}

KitTapTarget* AppLabeledDropdown::field() const { return m_field; }

AnchoredMenu* AppLabeledDropdown::menu() const { return m_menu; }

QString AppLabeledDropdown::currentLabel() const
{
    // The first option with an equal value wins, so values should be unique among the items.
    for (const AppDropdownOption& option : m_args.items) {
        if (option.value == m_args.value) {
            return option.label;
        }
    }
    return {};
}

void AppLabeledDropdown::setValue(const QVariant& value)
{
    m_args.value = value;
    m_field->setText(currentLabel());
}

void AppLabeledDropdown::openMenu()
{
    if (m_menu) {
        m_menu->dismiss();
    }
    QList<AppMenuItem> items;
    for (const AppDropdownOption& option : m_args.items) {
        items << AppMenuItem{option.value, option.label};
    }
    // The menu's callback may run after this widget is gone; the guarded pointer then turns the
    // pick into a no-op.
    QPointer<AppLabeledDropdown> self(this);
    m_menu = AppMenuButtonBase::showValues(
        m_field, items, m_args.value,
        [self](const QVariant& value) {
            if (self && self->m_args.onChanged) {
                self->m_args.onChanged(value);
            }
        },
        window()->height() * 0.4);
}

} // namespace zarvo
