#pragma once

// The command palette: a centred glass dialog over the blurred page, showing
// the list step or the input step of the application's GlobalSearchBloc.
// Opened by Control+K / Meta+K and by the app bar's search control, both
// through openCommandPalette.

#include "features/landing/domain/search_command.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class CommandInputView;
class CommandListView;
class GlobalSearchBloc;
class KitAnimation;
class ModalRoute;
struct SubmitSuccess;

// What an opening of the palette needs.
struct GlobalSearchDeps {
    // The application's one holder; it outlives every opening.
    std::shared_ptr<GlobalSearchBloc> bloc;
    // The session's commands in a language ("en", "ar"), read at each opening.
    std::function<std::vector<SearchCommand>(const QString& languageCode)> commands;
    // Where a command's action moves the application; none (no navigator
    // now) skips the action.
    std::function<std::optional<SearchCommandContext>()> navigator;
};

// The palette's content: the view of the holder's step, swapped with a fade
// and a short rise when the step's kind changes. Choosing a quick action
// closes the palette and then runs it; a submission that succeeds runs the
// command and then closes the palette; the palette's own modal either way,
// whatever opened above or below it meanwhile.
class GlobalSearchView : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSwap{200};

    explicit GlobalSearchView(GlobalSearchDeps deps, QWidget* parent = nullptr);
    ~GlobalSearchView() override;

    // One of the two is shown.
    [[nodiscard]] CommandListView* listView() const;
    [[nodiscard]] CommandInputView* inputView() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void place();
    void onState();
    void show(QWidget* view);
    void select(const SearchCommand& command);
    void jump(const SearchCommand& command, const SubmitSuccess& success);
    void run(const SearchCommand& command, const QString& query, const SearchPayload& payload);
    void closePalette();

    GlobalSearchDeps m_deps;
    QPointer<CommandListView> m_list;
    QPointer<CommandInputView> m_input;
    QPointer<QWidget> m_current;
    KitAnimation* m_swap;
};

class GlobalSearchModal {
public:
    // The page behind is blurred by this sigma and dimmed by black at this opacity.
    static constexpr double kBlurSigma = 3;
    static constexpr double kBarrierOpacity = 0.18;
    // The card keeps these distances from the window's sides and its top
    // and bottom, and is at most this wide.
    static constexpr double kSideInset = 40;
    static constexpr double kVerticalInset = 96;
    static constexpr double kMaxWidth = 600;

    // Resets the holder with the session's commands and opens the palette
    // on `context`'s window; the route, to close or await.
    static ModalRoute* open(QWidget* context, const GlobalSearchDeps& deps);
    // The same; completes when the palette closes.
    static QCoro::Task<void> show(QWidget* context, GlobalSearchDeps deps);
    // The glass card alone, over a holder as it stands (the gallery draws
    // it in place).
    [[nodiscard]] static QWidget* card(const GlobalSearchDeps& deps);
    // The palette's view inside an open route, if the route is one.
    [[nodiscard]] static GlobalSearchView* viewOf(const ModalRoute* route);
};

} // namespace zarvo
