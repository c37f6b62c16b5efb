#pragma once

// The palette's list step: the filter field, the commands the filter
// leaves grouped by section, one of them focused, and the key hints. The
// arrows move the focus (through the holder), Enter or "Jump" chooses the
// focused command, a tap chooses the row tapped.
//
// Rows are made as they come into view: the first screenful and a margin
// at once, more as the list is scrolled near its end or the focus moves to
// a row not made yet. However many commands the filter leaves, a keystroke
// makes a few dozen widgets.

#include <QList>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>
#include <memory>

class QScrollArea;
class QVBoxLayout;

namespace zarvo {

class AppSearchBar;
class CommandRow;
class GlobalSearchBloc;
class KitLabel;
class PaletteBottomBar;
struct CommandListStep;
struct SearchCommand;

class CommandListView : public QWidget {
    Q_OBJECT
public:
    // The list can be no taller than this; it scrolls beyond.
    static constexpr int kMaxListHeight = 340;

    CommandListView(std::shared_ptr<GlobalSearchBloc> bloc, std::function<void(const SearchCommand&)> choose,
                    QWidget* parent = nullptr);
    ~CommandListView() override;

    [[nodiscard]] AppSearchBar* field() const { return m_field; }
    // The rows made so far, in the holder's order (all of them for a list
    // of up to kRowsAtOnce commands).
    [[nodiscard]] QList<CommandRow*> rows() const;
    // Rows made at a rebuild, and each time the list nears its end.
    static constexpr int kRowsAtOnce = 20;
    // "No commands found", shown when the filter leaves nothing.
    [[nodiscard]] KitLabel* emptyText() const { return m_empty; }
    [[nodiscard]] PaletteBottomBar* bottomBar() const { return m_bar; }
    // Chooses the command at the focus (clamped to the list); nothing when
    // the list is empty.
    void chooseFocused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();
    void rebuild(const CommandListStep& step);
    // Makes the rows up to and including the display position `last`.
    void makeRowsThrough(int last);
    void makeMoreWhenNearTheEnd();
    void fitHeight();

    std::shared_ptr<GlobalSearchBloc> m_bloc;
    std::function<void(const SearchCommand&)> m_choose;
    AppSearchBar* m_field = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    KitLabel* m_empty = nullptr;
    PaletteBottomBar* m_bar = nullptr;
    // The holder's commands in display order (by section), each position's
    // index among the holder's commands, and the other way round.
    std::vector<int> m_display;
    std::vector<int> m_positionOf;
    // The row of each holder's command; null until it is made.
    std::vector<CommandRow*> m_rowOf;
    int m_made = 0;
    bool m_making = false;
    CommandRow* m_focused = nullptr;
    // What the rows show now: each command's id, label and section title.
    std::vector<std::array<QString, 3>> m_shown;
};

} // namespace zarvo
