#pragma once

// The palette's list step: the filter field, the commands the filter
// leaves grouped by section, one of them focused, and the key hints. The
// arrows move the focus (through the holder), Enter or "Jump" chooses the
// focused command, a tap chooses the row tapped.

#include <QList>
#include <QWidget>
#include <functional>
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
    [[nodiscard]] QList<CommandRow*> rows() const { return m_rows; }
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

    std::shared_ptr<GlobalSearchBloc> m_bloc;
    std::function<void(const SearchCommand&)> m_choose;
    AppSearchBar* m_field = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    KitLabel* m_empty = nullptr;
    PaletteBottomBar* m_bar = nullptr;
    QList<CommandRow*> m_rows;
    // What the rows show now: the commands' ids and labels.
    QStringList m_shown;
};

} // namespace zarvo
