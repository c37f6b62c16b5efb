/*
 * Lays out two equally stretched selectable cards and dresses them from one stored choice. The
 * constructor builds the icon, label and mark of a card without wording or final ink; restyle()
 * then looks those parts up by object name and fills them in. It runs at the end of construction,
 * in setSelected() and on scope changes, so language, theme and choice share one path. A press
 * only calls the callback; after construction, m_selected changes only through setSelected().
 */
#include "ui/widgets/inputs/app_payment_method_picker.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_cards.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

namespace {

StrokePath strokeOf(const QPainterPath& path)
{
    StrokePath stroke;
    stroke.path = path;
    return stroke;
}

// The note spans x 2.5 to 21.5 and y 6 to 18, which puts its centre at (12, 12), where the coin
// sits.
StrokeIcon banknoteGlyph()
{
    QPainterPath note;
    note.addRoundedRect(QRectF(2.5, 6, 19, 12), 2, 2);
    QPainterPath coin;
    coin.addEllipse(QPointF(12, 12), 2.5, 2.5);
    return {QStringLiteral("banknote"), {strokeOf(note), strokeOf(coin)}, {}};
}

// The body shares the banknote's width and its centre (12, 12), so the two icons line up across
// the cards. The stripe runs from 2.5 to 21.5 to meet both edges.
StrokeIcon cardGlyph()
{
    QPainterPath body;
    body.addRoundedRect(QRectF(2.5, 5, 19, 14), 2, 2);
    QPainterPath stripe;
    stripe.moveTo(2.5, 10);
    stripe.lineTo(21.5, 10);
    QPainterPath digits;
    digits.moveTo(6, 15);
    digits.lineTo(10, 15);
    return {QStringLiteral("card"), {strokeOf(body), strokeOf(stripe), strokeOf(digits)}, {}};
}

// The 20 × 20 radio mark: a filled primary circle with a check when checked,
// an outline ring otherwise.
class RadioMark final : public QWidget {
public:
    // paintEvent() places the check by fixed numbers (3 + 14 + 3 = 20), so this size and that
    // rectangle must change together.
    explicit RadioMark(QWidget* parent) : QWidget(parent) { setFixedSize(20, 20); }
    void setChecked(bool checked)
    {
        m_checked = checked;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = colorScheme(this);
        // A pen straddles its path, so an inset of 0.75, half the 1.5 pen, keeps the outer edge of
        // the ring inside the widget instead of being clipped.
        const QRectF ring = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        if (m_checked) {
            painter.setPen(QPen(scheme.primary, 1.5));
            painter.setBrush(scheme.primary);
            painter.drawEllipse(ring);
            paintStrokeIcon(painter, QRectF(3, 3, 14, 14), AppGlyphs::check(), scheme.onPrimary, 2);
        } else {
            painter.setPen(QPen(scheme.outline, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(ring);
        }
    }

private:
    bool m_checked = false;
};

struct OptionParts {
    StrokeIconWidget* icon;
    KitLabel* label;
    RadioMark* mark;
};

} // namespace

AppPaymentMethodPicker::AppPaymentMethodPicker(std::optional<CustomerPaymentMethod> selected,
                                               std::function<void(CustomerPaymentMethod)> onChanged, QWidget* parent)
    : QWidget(parent), m_selected(selected), m_onChanged(std::move(onChanged))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Reads m_selected and m_onChanged, which the initialiser list has already set. The object
    // names given here are the keys restyle() searches by.
    const auto makeOption = [this](CustomerPaymentMethod method, StrokeIcon glyph) {
        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* icon = new StrokeIconWidget(std::move(glyph), 20, QColor(), 1.5, content);
        icon->setObjectName(QStringLiteral("methodIcon"));
        auto* label = new KitLabel(QString(), TextRole::labelLarge, {}, content);
        label->setObjectName(QStringLiteral("methodLabel"));
        label->setElided(true);
        auto* mark = new RadioMark(content);
        mark->setObjectName(QStringLiteral("methodMark"));
        line->addWidget(icon);
        // The stretch gives the label the spare width, which pushes the mark to the far edge; a
        // label with too little room is elided.
        line->addWidget(label, 1);
        line->addWidget(mark);
        // Stays empty when there is no callback, because a lambda around an empty std::function
        // would throw std::bad_function_call when pressed.
        std::function<void()> onTap;
        if (m_onChanged) {
            onTap = [this, method] { m_onChanged(method); };
        }
        auto* card = new AppSelectableCard({.child = content,
                                            .selected = method == m_selected,
                                            .onTap = onTap,
                                            .padding = EdgeInsets{16, 12, 16, 12},
                                            .radius = 12,
                                            .restingBorderWidth = 1,
                                            .selectedBorderWidth = 1.5,
                                            .selectedFill = true},
                                           this);
        // Choosing a method again is harmless: every press selects.
        card->setRepeats(true);
        return card;
    };
    m_cash = makeOption(CustomerPaymentMethod::cash, banknoteGlyph());
    m_card = makeOption(CustomerPaymentMethod::credit, cardGlyph());
    row->addWidget(m_cash, 1);
    row->addWidget(m_card, 1);
    setTabOrder(m_cash, m_card);
    watchScopes(this, [this](int) { restyle(); });
    // Must follow both makeOption() calls: m_cash and m_card have no initial value, and restyle()
    // dereferences both.
    restyle();
}

// Values other than cash fall through to the card option.
AppSelectableCard* AppPaymentMethodPicker::option(CustomerPaymentMethod method) const
{
    return method == CustomerPaymentMethod::cash ? m_cash : m_card;
}

// Does not call m_onChanged, so an owner can call it from inside that callback without looping. An
// empty value unmarks both cards.
void AppPaymentMethodPicker::setSelected(std::optional<CustomerPaymentMethod> selected)
{
    m_selected = selected;
    restyle();
}

void AppPaymentMethodPicker::restyle()
{
    const ColorScheme scheme = colorScheme(this);
    const bool ar = isAr(this);
    for (const CustomerPaymentMethod method : {CustomerPaymentMethod::cash, CustomerPaymentMethod::credit}) {
        AppSelectableCard* card = option(method);
        // An empty optional equals no method, so with nothing chosen this is false for both cards;
        // with cash chosen it is true in the first pass and false in the second.
        const bool chosen = method == m_selected;
        const QString text = method == CustomerPaymentMethod::cash ? (ar ? QStringLiteral("نقدا") : QStringLiteral("Cash"))
                                                                   : (ar ? QStringLiteral("بطاقة") : QStringLiteral("Card"));
        card->setSelected(chosen);
        card->setAccessibleName(text);
        // The empty string matters as much as the word: it removes the description from a card
        // that was chosen before.
        card->setAccessibleDescription(chosen ? (ar ? QStringLiteral("محدد") : QStringLiteral("Selected")) : QString());
        const QColor ink = chosen ? scheme.primary : scheme.onSurface;
        // The result is used without a null check, so renaming a part in the constructor means
        // renaming it here too. The icon receives a finished colour, which is why a theme change
        // has to run restyle() again.
        card->findChild<StrokeIconWidget*>(QStringLiteral("methodIcon"))->setColor(ink);
        auto* label = card->findChild<KitLabel*>(QStringLiteral("methodLabel"));
        label->setText(text);
        // The label takes a function that looks the scheme up from the widget it is given; chosen
        // is captured by value because the function outlives this pass.
        label->setColorOf([chosen](const QWidget* w) { return chosen ? colorScheme(w).primary : colorScheme(w).onSurface; });
        // RadioMark has no Q_OBJECT, so findChild() cannot search for that type. It is found as a
        // QWidget by name, and the cast holds only while that name belongs to a RadioMark.
        static_cast<RadioMark*>(card->findChild<QWidget*>(QStringLiteral("methodMark")))->setChecked(chosen);
    }
}

} // namespace zarvo
