/*
 * Declares the options a modal body is built from and the widget that turns them into a header,
 * body and action bar. Options are read once, at construction, and the accessors then hand out the
 * parts that were built.
 */
#pragma once

// The body of a modal: header, content and an action bar, with one of three
// metric sets.

#include "ui/widgets/app_modal_header.h"

#include <QList>
#include <QWidget>
#include <optional>

namespace zarvo {

enum class ModalActionsAlignment { start, end, center, spaceBetween, spaceAround, spaceEvenly };

struct AppModalShellOptions {
    // Unset builds no header, and header() then returns null.
    std::optional<AppModalHeaderOptions> header;
    ModalFrame frame = ModalFrame::standard;
    QWidget* content = nullptr;
    // The shell takes these widgets into its action bar, in list order; an empty list means no
    // bar, and actionBar() returns null.
    QList<QWidget*> actions;
    ModalActionsAlignment actionsAlignment = ModalActionsAlignment::end;
    // Shares the width equally by stretch factor and switches actionsAlignment off.
    bool expandActions = false;
    bool actionsDivider = true;
    bool wrapActions = false;
    // Unset takes the frame's insets, as contentPadding does.
    std::optional<EdgeInsets> actionsPadding;
    bool actionsSafeArea = false;
    std::optional<QColor> actionsColor;
    std::optional<EdgeInsets> contentPadding;
    bool scrollable = true;
    bool fitContent = false;
    bool fillHeight = false;
};

class AppModalShell : public QWidget {
    Q_OBJECT
public:
    explicit AppModalShell(AppModalShellOptions options, QWidget* parent = nullptr);

    // One frame's margins for the three sections, comparable as a whole.
    struct Insets {
        EdgeInsets header;
        EdgeInsets body;
        EdgeInsets actions;
        bool operator==(const Insets&) const = default;
    };
    // The insets of a frame; `fp` is the header's frame padding.
    [[nodiscard]] static Insets insetsFor(ModalFrame frame, bool hasHeader, bool hasActions, bool headerDivider,
                                          const EdgeInsets& fp);

    [[nodiscard]] AppModalHeader* header() const { return m_header; }
    [[nodiscard]] QWidget* actionBar() const { return m_actionBar; }
    [[nodiscard]] QWidget* bodyHost() const { return m_body; }

private:
    AppModalShellOptions m_options;
    AppModalHeader* m_header = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_actionBar = nullptr;
};

} // namespace zarvo
