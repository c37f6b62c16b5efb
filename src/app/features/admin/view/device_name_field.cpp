/*
 * Wraps an AppInput in a bilingual, titled field and passes its edits and submits to the callbacks
 * in m_args. The line edit's two signals share m_last: textEdited compares the new text with it to
 * find a single typed letter, and textChanged then stores the new text. The constructor must
 * create m_input first, because the other methods use it unchecked.
 */
#include "features/admin/view/device_name_field.h"

#include "ui/extensions/context_extension.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QSignalBlocker>

namespace zarvo {

DeviceNameField::DeviceNameField(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("DeviceNameField"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    AppInputArgs input;
    input.titleLabel = bilingualText(this, "Device Name", "اسم الجهاز");
    input.semanticLabel = bilingualText(this, "Device Name", "اسم الجهاز");
    input.hint = bilingualText(this, "Enter device name", "أدخل اسم الجهاز");
    input.initialText = m_args.text;
    input.errorText = m_args.errorText;
    if (m_args.showPrefixIcon) {
        input.prefix = new KitLabel(QStringLiteral("▭"), TextRole::titleMedium,
                                    [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
    }
    input.onSubmitted = [this](const QString&) {
        if (m_args.onSubmitted) {
            m_args.onSubmitted();
        }
    };
    m_input = AppInput::text(input);
    m_input->setObjectName(QStringLiteral("deviceNameInput"));
    column->addWidget(m_input);
    // Seeded before the signals are connected, so the first keystroke is compared with the initial
    // text and the initial text doesn't reach onChanged.
    m_last = m_input->text();
    // textEdited fires for user edits only, so the setText inside capitaliseTyped can't call it
    // again.
    connect(m_input->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& after) {
        capitaliseTyped(m_last, after);
    });
    connect(m_input->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& now) {
        m_last = now;
        if (m_args.onChanged) {
            m_args.onChanged();
        }
    });
}

QString DeviceNameField::text() const { return m_input->text(); }

void DeviceNameField::setText(const QString& text) { m_input->setText(text); }

void DeviceNameField::setErrorText(std::optional<QString> error) { m_input->setErrorText(std::move(error)); }

void DeviceNameField::capitaliseTyped(const QString& before, const QString& after)
{
    // As a phone keyboard capitalises words: one typed letter that starts a
    // word goes up; pasted text and later corrections stay as they are.
    if (after.size() != before.size() + 1) {
        // Typing over a selected letter keeps the length and is left alone.
        return;
    }
    // The typed letter sits just before the cursor. Digits and Arabic letters have no lower case,
    // so they stop here.
    const int at = m_input->lineEdit()->cursorPosition() - 1;
    if (at < 0 || at >= after.size() || !after.at(at).isLower()) {
        return;
    }
    if (at > 0 && !after.at(at - 1).isSpace()) {
        return;
    }
    // "front " becoming "front d" has the cursor at 7, so at is 6, the character at 5 is a space,
    // and the result is "front D".
    QString capitalised = after;
    capitalised[at] = after.at(at).toUpper();
    // setText moves the cursor to the end, which would misplace it after a letter typed mid-text.
    const int cursor = m_input->lineEdit()->cursorPosition();
    m_input->lineEdit()->setText(capitalised);
    m_input->lineEdit()->setCursorPosition(cursor);
}

} // namespace zarvo
