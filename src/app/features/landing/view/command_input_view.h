#pragma once

// The palette's input step: the chosen command as a breadcrumb, the field
// for its search text, a progress line while the text is checked, and the
// key hints. Enter submits (not while checking), Backspace in the empty
// field goes back to the list; a found text jumps, a failed check shows
// why and gives the field the focus again.

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QLineEdit;

namespace zarvo {

class AppInput;
class GlobalSearchBloc;
class KitAnimation;
class PaletteBottomBar;
struct SearchCommand;
struct SubmitFailure;
struct SubmitSuccess;

// The message of a failed check, in the language around `context`: the
// text not found between quotation marks, the failure's own message, or the
// generic one.
[[nodiscard]] QString paletteFailureMessage(const QWidget* context, const SubmitFailure& failure, const QString& input);

class CommandInputView : public QWidget {
    Q_OBJECT
public:
    // `jump` runs the command's action with what the submission found and
    // closes the palette.
    CommandInputView(std::shared_ptr<GlobalSearchBloc> bloc,
                     std::function<void(const SearchCommand&, const SubmitSuccess&)> jump, QWidget* parent = nullptr);
    ~CommandInputView() override;

    [[nodiscard]] AppInput* input() const { return m_input; }
    [[nodiscard]] QLineEdit* field() const;
    // The 2-unit strip under the row: a moving line while checking.
    [[nodiscard]] QWidget* progress() const { return m_progress; }
    [[nodiscard]] bool isShowingProgress() const;
    [[nodiscard]] PaletteBottomBar* bottomBar() const { return m_bar; }
    // Sends the submission unless a check runs.
    void submit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onState();

    std::shared_ptr<GlobalSearchBloc> m_bloc;
    std::function<void(const SearchCommand&, const SubmitSuccess&)> m_jump;
    AppInput* m_input = nullptr;
    QWidget* m_progress = nullptr;
    PaletteBottomBar* m_bar = nullptr;
    // The submit state's kind the view last reacted to.
    std::size_t m_submitKind = 0;
    QString m_commandId;
};

} // namespace zarvo
