#pragma once

// The older pair of blocking modals: a loading dialog the caller closes
// itself, and a floating card with an icon and a message. The card's shape,
// FloatingBottomSheetType, also floats any sheet as a centred card.

#include "ui/widgets/icon_helper.h"

#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <functional>

namespace zarvo {

class ModalRoute;

struct FloatingBottomSheetType {
    double width = 0;
    bool isSmall = false;

    struct Constraints {
        double minWidth;
        double maxWidth;
        double maxHeight;
    };
    // Exactly `width` wide when small, else at least 700; at most 80 % of
    // the available height.
    [[nodiscard]] Constraints constraints(QSizeF available) const;
    // Centred in the available area.
    [[nodiscard]] QRectF place(QSizeF available, QSizeF modal) const;
};

struct ProgressModalPage {
    // The card's page: the icon at 40, a gap of 10 and the message, in the
    // primary colour or the error colour.
    [[nodiscard]] static QWidget* build(QWidget* context, const QString& message, const StrokeIcon& icon, bool isError,
                                        std::function<void()> callBackFunc);
};

struct ProgressDialog {
    // A spinner on a barrier that a tap does not dismiss; the caller closes
    // the returned route when its work is done.
    static ModalRoute* showLoading(QWidget* context);
    static ModalRoute* show(QWidget* context, const QString& message, const StrokeIcon& icon, bool isError);
};

} // namespace zarvo
