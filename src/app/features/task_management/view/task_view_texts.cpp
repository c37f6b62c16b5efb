/*
 * Turns task values into what a screen shows: a tone into theme colours, a date into local text,
 * and a failure or an option into words in the widget's language.
 */
#include "features/task_management/view/task_view_texts.h"

#include "core/error/failure.h"
#include "ui/common/date_helpers.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"

namespace zarvo {

ToneColors taskToneColors(const QWidget* context, TaskTone tone)
{
    const AppStatusTones tones = colors(context).tones;
    switch (tone) {
    case TaskTone::info:
        return tones.info;
    case TaskTone::success:
        return tones.success;
    case TaskTone::warning:
        return tones.warning;
    case TaskTone::danger:
        return tones.danger;
    // Neutral leaves the switch to reach the last return, which also catches a value outside the
    // enum.
    case TaskTone::neutral:
        break;
    }
    return tones.neutral;
}

QString taskShortDate(const QWidget* context, const QDateTime& date)
{
    return localizedDate(context, toDeviceTime(date),
                         {QStringLiteral("M"), QStringLiteral(" "), QStringLiteral("d"), QStringLiteral(", "),
                          QStringLiteral("yyyy")});
}

QString taskFailureText(const QWidget* context, const Failure& failure)
{
    const BilingualText& text = failure.text();
    const bool arabic = isAr(context);
    // Trimmed before the test, so a message of spaces counts as blank and the other language gets
    // its turn.
    const QString mine = (arabic ? text.ar : text.en).trimmed();
    if (!mine.isEmpty()) {
        return mine;
    }
    const QString other = (arabic ? text.en : text.ar).trimmed();
    return other.isEmpty() ? textIn(context, TaskTexts::somethingWrong()) : other;
}

QString taskOptionLabel(const QWidget* context, const QString& value, const std::vector<Json>* options)
{
    // A null list means the dropdown lists haven't arrived; the raw value is shown until then.
    if (!options) {
        return value;
    }
    return TaskEntity::getLocalizedValue(value, *options, value, isAr(context));
}

} // namespace zarvo
