/*
 * Builds the device card once from the session snapshot and paints its two nested panels. The
 * constructor runs build(), which asks the static helpers for the texts, lays them out as labelled
 * values and adds the pill; paintEvent draws only the background under those children. Texts and
 * language are settled in build(), while the colours are looked up again at every paint. Both
 * halves depend on kFrame, so the rows stay inside the painted inner panel.
 */
#include "features/landing/view/compact_location_info_card.h"

#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

namespace {

// The inner radius is the outer one less the frame, 22 - 6 = 16, so both corners curve around the
// same centre. Change one of the three and another has to follow.
constexpr double kOuterRadius = 22;
constexpr double kInnerRadius = 16;
constexpr int kFrame = 6;

} // namespace

CompactLocationInfoCard::CompactLocationInfoCard(AppSessionSnapshotPtr snapshot, QWidget* parent)
    : QWidget(parent), m_snapshot(std::move(snapshot))
{
    setObjectName(QStringLiteral("compactLocationInfoCard"));
    build();
}

// A null snapshot is treated as an unclaimed device, and both give an empty text. The switch has
// no default label, so a mode without a case of its own also ends at the empty return.
QString CompactLocationInfoCard::deviceTypeOf(const AppSessionSnapshot* snapshot, bool arabic)
{
    switch (snapshot ? snapshot->deviceMode : DeviceMode::unClaimed) {
    case DeviceMode::personal: return pick(arabic, "Personal Use", "استخدام شخصي");
    case DeviceMode::locationPersonal: return pick(arabic, "Location — personal login", "موقع — تسجيل دخول شخصي");
    case DeviceMode::store: return pick(arabic, "Shared location", "موقع مشترك");
    case DeviceMode::unClaimed: break;
    }
    return {};
}

QString CompactLocationInfoCard::locationNameOf(const AppSessionSnapshot* snapshot, bool arabic)
{
    if (!snapshot || !snapshot->boundLocation) {
        return {};
    }
    const LocationEntity& location = *snapshot->boundLocation;
    // Trimming comes before the test, so a name of blanks counts as missing: in Arabic, nameAr " "
    // with nameEn "Main Store" gives "Main Store". When both are blank the result is empty.
    const QString first = (arabic ? location.nameAr : location.nameEn).trimmed();
    return first.isEmpty() ? (arabic ? location.nameEn : location.nameAr).trimmed() : first;
}

// Finds a cell by the object name build() gave it: "deviceType", "deviceName", "location" or
// "deviceId". A name that matches no cell gives an empty string, so renaming a cell there silently
// empties this lookup.
QString CompactLocationInfoCard::valueOf(const QString& objectName) const
{
    const auto* value = findChild<AppLabeledValue*>(objectName);
    return value && value->valueWidget() ? value->valueWidget()->fullText() : QString();
}

//  ╭ outer frame (surface) ───────────────────────╮
//  │ ╭ inner (surface container low) ───────────╮ │
//  │ │ Device Type            [Bounded]         │ │
//  │ │ Device Name        │   Location          │ │
//  │ │ Device ID                                │ │
//  │ ╰──────────────────────────────────────────╯ │
//  ╰──────────────────────────────────────────────╯
void CompactLocationInfoCard::build()
{
    // The base class already has the parent by now, so the language comes from it; a card built
    // without a parent asks itself.
    const bool arabic = isAr(parentWidget() ? parentWidget() : this);
    const AppSessionSnapshot* snapshot = m_snapshot.get();
    // A value in Latin letters (a device name, an id) still starts where the
    // line starts, not where its own script would.
    const Qt::Alignment start = Qt::AlignAbsolute | Qt::AlignVCenter | (arabic ? Qt::AlignRight : Qt::AlignLeft);
    // Makes one labelled cell, still without a parent. The layouts hand the cells to the card:
    // directly for the device id, and for the two rows once addLayout puts them into the column.
    const auto value = [start](const char* name, const QString& label, const QString& text) {
        auto* cell = new AppLabeledValue({.label = label, .value = text, .emphasis = LabeledValueEmphasis::label, .spacing = 4});
        cell->valueWidget()->setAlignment(start);
        cell->setObjectName(QString::fromLatin1(name));
        return cell;
    };
    auto* column = new QVBoxLayout(this);
    // The frame is added to the inner padding, so the content starts 6 + 16 = 22 from the sides
    // and 6 + 14 = 20 from the top and bottom.
    column->setContentsMargins(kFrame + 16, kFrame + 14, kFrame + 16, kFrame + 14);
    column->setSpacing(14);

    auto* first = new QHBoxLayout;
    first->addWidget(value("deviceType", pick(arabic, "Device Type", "نوع الجهاز"), deviceTypeOf(snapshot, arabic)), 1);
    // Without a snapshot the device reads as not bound, which gives the neutral pill.
    const bool bound = snapshot && snapshot->isDeviceBound();
    m_pill = AppPill::tone({.label = bound ? pick(arabic, "Bounded", "مرتبط بموقع") : pick(arabic, "Unbounded", "غير مرتبط"),
                            .tone = bound ? AppPillTone::primary : AppPillTone::neutral,
                            .size = AppPillSize::md,
                            .uppercase = false});
    m_pill->setObjectName(QStringLiteral("boundPill"));
    first->addWidget(m_pill, 0, Qt::AlignTop);
    column->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(12);
    second->addWidget(value("deviceName", pick(arabic, "Device Name", "اسم الجهاز"),
                            snapshot ? snapshot->deviceName.value_or(QString()).trimmed() : QString()),
                      1);
    second->addWidget(value("location", pick(arabic, "Location", "الموقع"), locationNameOf(snapshot, arabic)), 1);
    column->addLayout(second);

    column->addWidget(value("deviceId", pick(arabic, "Device ID", "معرّف الجهاز"),
                            snapshot ? snapshot->deviceId.value_or(QString()).trimmed() : QString()));
    // Takes up spare height, so the rows stay together at the top when the card is made taller.
    column->addStretch(1);
}

void CompactLocationInfoCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme s = colorScheme(this);
    // The outline is 1 wide and centred on its path; moving the path in by half a pixel keeps the
    // whole stroke inside the widget and on whole pixels.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outerShape;
    outerShape.addRoundedRect(outer, kOuterRadius, kOuterRadius);
    p.fillPath(outerShape, s.surface);
    // This pen also draws the inner outline below. The fills do not use it, and each panel is
    // filled before its outline so the line stays on top.
    p.setPen(QPen(surfaces(this).hairline(), 1));
    p.drawPath(outerShape);
    QPainterPath innerShape;
    innerShape.addRoundedRect(outer.adjusted(kFrame, kFrame, -kFrame, -kFrame), kInnerRadius, kInnerRadius);
    p.fillPath(innerShape, s.surfaceContainerLowOr());
    p.drawPath(innerShape);
}

} // namespace zarvo
