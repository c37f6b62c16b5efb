#pragma once

// The return of a sale as the till's pages open it. The returns' module
// registers it; the till reads it through this interface.

#include <QString>
#include <optional>

class QWidget;

namespace zarvo {

class ReturnOpener {
public:
    virtual ~ReturnOpener() = default;
    // Opens the return modal over `context` with a holder of its own;
    // returns at once. With an order number the lookup starts at once.
    virtual void open(QWidget* context, std::optional<QString> orderNumber) = 0;
};

} // namespace zarvo
