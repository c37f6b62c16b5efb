/*
 * Runs the drop-down of a select field and leaves its content to subclasses. open() puts a dismiss
 * layer and then the subclass's panel into one parent, fills, places and shows the panel, and ends
 * with opened(). close() hides both, deletes them later and ends with closed(), even when nothing
 * was open.
 */
#include "ui/dynamic_form/filter_fields.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QTimer>

namespace zarvo {

DismissLayer::DismissLayer(QWidget* layer, std::function<void()> onTap) : QWidget(layer), m_onTap(std::move(onTap))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(layer->rect());
    show();
}

void DismissLayer::mousePressEvent(QMouseEvent* event)
{
    // An accepted press is not passed on to the parent widget.
    event->accept();
    // After the current event: the tap must not reach what is below.
    QTimer::singleShot(0, this, [cb = m_onTap] { cb(); });
}

OptionsPanelField::OptionsPanelField(QWidget* parent) : QWidget(parent), m_shellContent(new QWidget)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* chevron = new KitGlyphButton(AppGlyphs::chevronDown(), 16, 28,
                                       [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
    keepKitName(chevron, QStringLiteral("Show options"), QStringLiteral("عرض الخيارات"));
    chevron->setOnTap([this] { isOpen() ? close() : open(); });
    m_shell = new FilterFieldShell(m_shellContent, [this] { isOpen() ? close() : open(); }, chevron, this);
    new QHBoxLayout(m_shellContent);
    m_shellContent->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_shell);
}

OptionsPanelField::~OptionsPanelField() { discardPanel(); }

void OptionsPanelField::discardPanel()
{
    // Deleting a null pointer does nothing, and QPointer turns null with its widget, so the
    // subclass destructor and then the base one can both run this.
    delete m_panel;
    delete m_dismissLayer;
}

// After close() the hidden panel lives on until the event loop deletes it, so a non-null pointer
// alone does not mean open.
bool OptionsPanelField::isOpen() const { return m_panel && m_panel->isVisible(); }

void OptionsPanelField::open()
{
    if (isOpen()) {
        return;
    }
    QWidget* layer = dropdownLayerFor(this);
    m_dismissLayer = new DismissLayer(layer, [self = QPointer<OptionsPanelField>(this)] {
        if (self) {
            self->close();
        }
    });
    m_panel = makePanel(layer);
    // The field words what it puts in the panel (messages, option captions)
    // when it fills it: an open panel is filled again when its language changes.
    watchScopes(m_panel, [this](int kinds) {
        if (kinds & ScopeChangedEvent::locale) {
            rebuildPanel();
        }
    });
    rebuildPanel();
    place();
    m_panel->show();
    m_panel->raise();
    if (m_panel->searchBar() && focusesSearch()) {
        m_panel->searchBar()->setFocus();
    }
    opened();
}

void OptionsPanelField::place()
{
    QWidget* layer = m_panel->parentWidget();
    // mapTo needs the layer to be an ancestor of the shell; the result is in the layer's
    // coordinates, as setGeometry expects for its child.
    const QRectF field(m_shell->mapTo(layer, QPoint(0, 0)), QSizeF(m_shell->size()));
    const DropdownPlacement at = placeDropdown(field, QSizeF(layer->size()), ModalLayout::keyboardInset(this),
                                               roomBelowInScrollArea(this));
    m_panel->setGeometry(at.rect.toRect());
}

void OptionsPanelField::close()
{
    if (m_panel) {
        m_panel->hide();
        m_panel->deleteLater();
    }
    if (m_dismissLayer) {
        m_dismissLayer->hide();
        m_dismissLayer->deleteLater();
    }
    closed();
}

QLayout* OptionsPanelField::clearedFieldRow()
{
    QLayout* row = m_shellContent->layout();
    while (QLayoutItem* item = row->takeAt(0)) {
        // The chip or button whose tap led here may be in this row, so it is hidden now and
        // deleted only after its handler has returned.
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    return row;
}

void OptionsPanelField::addFieldText(QLayout* row, const QString& text)
{
    auto* label = new QLabel(text);
    // Captions are data; with automatic detection QLabel could render one as rich text.
    label->setTextFormat(Qt::PlainText);
    if (const auto direction = ownDirectionOf(label->text())) {
        label->setLayoutDirection(*direction);
    }
    row->addWidget(label);
}

} // namespace zarvo
