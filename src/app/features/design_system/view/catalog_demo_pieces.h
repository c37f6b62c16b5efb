#pragma once

// The pieces the modal and feedback demos share: a button that launches a
// demo, a framed box that shows a modal body inline, and a placeholder where
// real content would go.

#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

class ModalRoute;

// A tonal button with a play mark before its label, at the start edge of
// the preview; pressing it runs `action` with the button as the context.
[[nodiscard]] QWidget* demoLaunch(const QWidget* stage, const char* english, const char* arabic,
                                  std::function<void(QWidget* context)> action);
// `child` clipped in a rounded surface box, `height` high (its own height
// when absent).
[[nodiscard]] QWidget* demoFramed(QWidget* child, std::optional<int> height = std::nullopt);
// A rounded block `height` high saying "Placeholder content".
// Its words in `context`'s language.
[[nodiscard]] QWidget* demoContent(const QWidget* context, int height);

// `content` behind a layer that eats input: no pointer reaches it and none
// of it takes the focus, so a control that would open a route or a modal
// only shows itself.
QWidget* inertLayer(QWidget* content);

// A notice at a width that reads as one, narrower where the stage is.
QWidget* noticeWidth(QWidget* notice);

// The blocking loader of the legacy progress modals, closed 1.5 s later by
// its own handle: the timer dies with the route, so a loader closed meanwhile
// leaves whatever else is open alone, and the page that opened it may go.
ModalRoute* showSelfClosingLoader(QWidget* context);

} // namespace zarvo
