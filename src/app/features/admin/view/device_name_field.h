#pragma once

#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

class AppInput;

// The device's name as the rename dialog and the setup wizards ask for it:
// "Device Name", a hint, an optional leading device glyph and error line;
// the first letter of each typed word is capitalised.
class DeviceNameField : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString text{};
        // Called on every edit.
        std::function<void()> onChanged{};
        bool showPrefixIcon = true;
        std::optional<QString> errorText{};
        std::function<void()> onSubmitted{};
    };
    explicit DeviceNameField(Args args, QWidget* parent = nullptr);

    [[nodiscard]] AppInput* input() const { return m_input; }
    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    void setErrorText(std::optional<QString> error);

private:
    void capitaliseTyped(const QString& before, const QString& after);
    Args m_args;
    AppInput* m_input = nullptr;
    QString m_last;
};

} // namespace zarvo
