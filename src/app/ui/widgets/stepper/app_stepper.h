#pragma once

// Where the user stands in a multi-page flow: round step nodes joined by
// connector lines, in a row (captions under the nodes) or a column (labels
// beside them). Steps before the current one are done, the current one is
// active, the rest pending; the connector after a done step is solid, the
// others dashed (4 drawn, 4 blank).

#include "ui/widgets/icon_helper.h"

#include <QList>
#include <QWidget>
#include <optional>

namespace zarvo {

struct AppStepItem {
    StrokeIcon icon;
    QString label;
    std::optional<QString> caption{};
    // Shown instead of the caption once the step is done.
    std::optional<QString> value{};
};

enum class StepState { pending, active, done };

class AppStepper : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QList<AppStepItem> steps;
        int currentIndex = 0;
        Qt::Orientation axis = Qt::Horizontal;
        bool allDone = false;
        double nodeSize = 34;
    };
    explicit AppStepper(Args args, QWidget* parent = nullptr);

    void setCurrentIndex(int index);
    [[nodiscard]] StepState stateOf(int index) const;
    [[nodiscard]] bool connectorDone(int index) const;
    // The second line under (or beside) step i: the value once done, else the
    // caption; none without either.
    [[nodiscard]] std::optional<QString> secondLine(int index) const;
    // The dash segments of a dashed connector of the given length: from each
    // multiple of 8, 4 long, the last one cut at the end.
    [[nodiscard]] static QList<std::pair<double, double>> dashSegments(double length);
    // Horizontal: each step's column from its left edge as laid out now
    // (left to right on screen, mirrored in right-to-left text), as wide as
    // its caption and at least its node, or an equal share of the width
    // when the captions do not fit side by side.
    [[nodiscard]] QList<QRectF> stepColumns() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintNode(QPainter& painter, const QRectF& box, int index) const;
    void paintLine(QPainter& painter, QPointF from, QPointF to, bool done) const;
    Args m_args;
};

// The short vertical connector between the tender rows of a collection rail.
class StepConnector : public QWidget {
    Q_OBJECT
public:
    explicit StepConnector(bool active, QWidget* parent = nullptr);
    void setActive(bool active);
    [[nodiscard]] bool isActive() const { return m_active; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_active;
};

} // namespace zarvo
