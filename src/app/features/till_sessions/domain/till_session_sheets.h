#pragma once

// The till session's two sheets as the till's pages open them: the open
// sheet, and the close sheet over the session's figures. The session's
// module registers them; the till reads them through this interface.

#include "core/routing/page_factory.h"

#include <functional>

#include <qcoro/qcorotask.h>

class QWidget;

namespace zarvo {

class TillSessionSheets {
public:
    virtual ~TillSessionSheets() = default;
    // The open sheet over `context`; returns at once. Once the session
    // opened `openTill` runs; without one the till is pushed on `navigation`.
    virtual void openSession(QWidget* context, PageNavigation navigation, std::function<void()> openTill) = 0;
    // Gathers the close figures and opens the close sheet over `context`;
    // returns once the sheet is open, or when the flow ends without one.
    // Once the session closed, the landing page replaces `navigation`'s stack.
    virtual QCoro::Task<void> closeSession(QWidget* context, PageNavigation navigation) = 0;
};

} // namespace zarvo
