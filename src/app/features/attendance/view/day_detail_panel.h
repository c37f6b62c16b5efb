#pragma once

#include "features/attendance/domain/attendance_history.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

class KitGlyphButton;

// Everything known about one day of an employee's attendance: the weekday
// and date, the day's status, its holiday, the schedule that applied (with
// the attended time against the required one on a flexible schedule), and a
// card per attendance with its check-in and check-out, where it was recorded
// from, the slot of a fixed attendance and the breaks of a flexible one.
// It only reads the day it is given.
class DayDetailPanel : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString dayKey;
        DayRecord day;
        std::function<void()> onClose = {};
    };

    explicit DayDetailPanel(Args args, QWidget* parent = nullptr);

    // The label of a schedule or record type: "fixed", "flexible", "adhoc" or
    // "ad-hoc" (any case) by language, any other text with its first letter
    // upper-cased, empty for empty.
    [[nodiscard]] static QString localizedType(const QString& type, bool arabic);
    [[nodiscard]] static QString localizedType(const QString& type, const QWidget* context);
    // A date-time text as the 12-hour clock in the language ("1:05 PM",
    // "1:05 م"), "—" for none or a text that is no date-time. A text with an
    // offset reads in UTC.
    [[nodiscard]] static QString fmtTime(const std::optional<QString>& text, bool arabic);
    // 3725 → "1h:02m", in Arabic "1س 02د": the figures, each with the
    // letter of its unit after it, read right to left as a sentence does.
    [[nodiscard]] static QString fmtHm(qint64 seconds, bool arabic = false);
    // Worked over required as the progress boxes show it: "1h:00m / 8h:00m"
    // as one left-to-right run; in Arabic "1س 00د / 8س 00د" read right to
    // left, the worked time first.
    [[nodiscard]] static QString progressFigures(qint64 workedSec, qint64 requiredSec, bool arabic);
    // The day's used and exceeded break seconds over its flexible attendances.
    [[nodiscard]] static qint64 dayBreakSeconds(const DayRecord& day);
    // Attended over required, held to 0..1; 0 when nothing is required.
    [[nodiscard]] static double flexProgress(qint64 attendedSec, qint64 requiredSec);
    // Complete's green at 1, incomplete's amber above a half, else absent's orange.
    [[nodiscard]] static QColor flexProgressColor(double progress, const QWidget* context);
    // "59s", "1m", "-m" without a duration; in Arabic "59ث", "1د", "-د".
    [[nodiscard]] static QString breakDuration(const Break& item, bool arabic = false);
    // The break's times, "…" for an open end, the range left to right and
    // each time in its own direction: an Arabic one reads its figures before
    // its "ص" or "م".
    [[nodiscard]] static QString breakRange(const Break& item, bool arabic);

    [[nodiscard]] QString dayKey() const { return m_args.dayKey; }
    // Every text the panel shows, top to bottom (for tests and screen readers).
    [[nodiscard]] QStringList shownTexts() const;
    [[nodiscard]] KitGlyphButton* closeButton() const { return m_close; }
    // The colour of the first record's strip, or none without records.
    [[nodiscard]] std::optional<QColor> firstStripColor() const;
    // The progress box's bar (fill share and colour), when the day is flexible.
    [[nodiscard]] std::optional<std::pair<double, QColor>> progressBar() const;

    // Opens the panel for a day in a draggable bottom sheet over `context`'s
    // window; the panel's close button closes it. Returns the panel shown
    // (ModalRoute::of gives its sheet).
    static DayDetailPanel* openSheet(QWidget* context, const QString& dayKey, const DayRecord& day);

    // The sheet's height as a share of its window's: 0.6 when it opens, then
    // what its handle is dragged to, between 0.4 and 0.9.
    static constexpr double kSheetInitial = 0.6;
    static constexpr double kSheetMin = 0.4;
    static constexpr double kSheetMax = 0.9;
    // The open sheet's share and its handle (for tests), or none.
    [[nodiscard]] std::optional<double> sheetShare() const;
    [[nodiscard]] QWidget* sheetHandle() const;

private:
    void build();

    Args m_args;
    QWidget* m_body = nullptr;
    KitGlyphButton* m_close = nullptr;
};

} // namespace zarvo
