#pragma once

// Lifts one part of a page above the rest for a focused edit: the page
// behind is blurred and dimmed, and the lifted content sits where the part
// it lifts is, kept 16 inside the window. Neither Escape nor a tap on the
// backdrop closes it; only its content does (AppModal::dismiss from inside).

#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

namespace zarvo {

class ModalRoute;

class AppSpotlight {
public:
    static constexpr double kBlur = 6;
    static constexpr double kScrimAlpha = 0.35;

    // Opens the spotlight over `anchor`; completes when it is closed.
    static QCoro::Task<void> show(QWidget* anchor, QWidget* content);
    // The same, handing back the route.
    static ModalRoute* open(QWidget* anchor, QWidget* content);
};

} // namespace zarvo
