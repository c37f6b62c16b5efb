/*
 * Sets up small widgets and returns them, so the calls can be nested: a block from demoContent can
 * be the child of demoFramed, and the result can go through inertLayer. Words are picked by the
 * language of the stage or context widget passed in. Only showSelfClosingLoader opens something at
 * once and starts a timer; demoLaunch holds its action until the button is pressed.
 */
#include "features/design_system/view/catalog_demo_pieces.h"

#include "core/helpers/clock.h"
#include "features/design_system/view/catalog_entry_kit.h"
#include "features/design_system/view/catalog_icons.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/dialogs/progress_dialog/progress_dialog.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/panel_box.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace zarvo {

using namespace std::chrono_literals;

namespace {

// A rounded surface that clips what it holds to its corners.
class FramedBox : public QWidget {
public:
    FramedBox() { setAttribute(Qt::WA_OpaquePaintEvent, false); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Read on each paint, not kept, so a repaint after a theme change uses the new colours.
        const ColorScheme scheme = colorScheme(this);
        paintPanel(painter, QRectF(rect()), 12, scheme.surface, withAlpha(scheme.outlineVariant, 0.6));
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 12, 12);
        // The mask cuts the children as well as the box, which painting alone would not do. Its
        // radius of 12 has to match the one in paintEvent, or the outline and the cut corners
        // drift apart.
        setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }
};

} // namespace

QWidget* demoLaunch(const QWidget* stage, const char* english, const char* arabic,
                    std::function<void(QWidget* context)> action)
{
    const ColorScheme scheme = colorScheme(stage);
    auto* button = new AppActionButton({.label = bilingualText(stage, english, arabic),
                                        .icon = CatalogIcons::play(),
                                        .primary = true,
                                        .backgroundColor = scheme.secondaryContainerOr(),
                                        .foregroundColor = scheme.onSecondaryContainer.isValid()
                                                               ? scheme.onSecondaryContainer
                                                               : scheme.onSecondary,
                                        .iconColor = scheme.onSecondaryContainer.isValid() ? scheme.onSecondaryContainer
                                                                                           : scheme.onSecondary});
    // The action gets the button as its context, so the callback tracks it through a QPointer,
    // which turns null once the button is destroyed.
    const QPointer<AppActionButton> self(button);
    button->setOnTap([self, action = std::move(action)] {
        if (self) {
            action(self);
        }
    });
    return previewRow({button});
}

QWidget* demoFramed(QWidget* child, std::optional<int> height)
{
    auto* box = new FramedBox;
    auto* column = new QVBoxLayout(box);
    // Without margins the child reaches the edges of the box, where the mask rounds its corners.
    // The layout makes the box the child's parent, and so its owner.
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(child);
    if (height) {
        box->setFixedHeight(*height);
    }
    return box;
}

QWidget* demoContent(const QWidget* context, int height)
{
    // Colours go in as functions of a widget, so they are looked up in the theme around that
    // widget.
    auto* block = new PanelBox(8, [](const QWidget* w) { return colorScheme(w).surfaceContainerHighOr(); }, {});
    block->setFixedHeight(height);
    auto* centre = new QHBoxLayout(block);
    centre->addWidget(new KitLabel(kitText(context, QStringLiteral("Placeholder content"), QStringLiteral("محتوى مؤقت")),
                                   TextRole::bodySmall,
                                   [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }),
                      0, Qt::AlignCenter);
    return block;
}

QWidget* inertLayer(QWidget* content)
{
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    content->setFocusPolicy(Qt::NoFocus);
    // Mouse transparency covers the whole subtree, but a focus policy belongs to one widget, so
    // every descendant is set by hand. Children added after this call keep their own policy, so
    // call it once the content is complete.
    for (QWidget* inside : content->findChildren<QWidget*>()) {
        inside->setFocusPolicy(Qt::NoFocus);
    }
    return content;
}

QWidget* noticeWidth(QWidget* notice)
{
    notice->setMinimumWidth(360);
    notice->setMaximumWidth(520);
    return notice;
}

ModalRoute* showSelfClosingLoader(QWidget* context)
{
    ModalRoute* loader = ProgressDialog::showLoading(context);
    // The lambda holds a bare pointer, which is why the loader is also passed as the timer's
    // owner.
    clock().schedule(1500ms, false, loader, [loader] { loader->close(); });
    return loader;
}

} // namespace zarvo
