#include "features/orders_management/view/widgets/overlays/editor_pieces.h"

#include "ui/extensions/context_extension.h"

#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QTimer>
#include <QWidget>

namespace zarvo::editor_pieces {

QString nameIn(const QWidget* context, const BilingualText& name)
{
    const QString shown = name.of(zarvo::locale(context));
    return shown.trimmed().isEmpty() ? name.en : shown;
}

KitLabel* text(const QString& value, TextRole role, KitLabel::ColorOf color, int weight)
{
    auto* label = new KitLabel(value, role, std::move(color));
    if (weight) {
        label->setWeight(weight);
    }
    return label;
}

KitLabel::ColorOf outlineInk()
{
    return [](const QWidget* w) { return colorScheme(w).outline; };
}

void fade(QWidget* widget, double opacity)
{
    if (opacity >= 1) {
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(opacity);
    widget->setGraphicsEffect(effect);
}

void later(QObject* owner, bool& queued, const std::function<void()>& run)
{
    if (queued) {
        return;
    }
    queued = true;
    QTimer::singleShot(0, owner, [&queued, run] {
        queued = false;
        run();
    });
}

void replaceIn(QLayout* layout, QWidget* old, QWidget* fresh)
{
    delete layout->replaceWidget(old, fresh);
    old->hide();
    old->deleteLater();
}

} // namespace zarvo::editor_pieces
