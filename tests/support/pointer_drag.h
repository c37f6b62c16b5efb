#pragma once

// A finger's drag down a widget, as the pointer sends it: a press near its
// top, four moves and the release dy pixels lower; then the events settle.

#include "support/wait_for.h"

#include <QTest>
#include <QWidget>

namespace zarvo::test {

inline void dragDown(QWidget* on, int dy)
{
    const QPoint start(on->width() / 2, 20);
    QTest::mousePress(on, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 4; ++step) {
        QTest::mouseMove(on, start + QPoint(0, dy * step / 4));
    }
    QTest::mouseRelease(on, Qt::LeftButton, {}, start + QPoint(0, dy));
    drainEvents();
}

} // namespace zarvo::test
