// The keyboard wedge: recorded key sequences replayed through Qt's key
// delivery into a dialog with a focused field and a default button.

#include "listening_wedge.h"
#include "scanner_fakes.h"
#include "test_dirs.h"
#include "virtual_clock.h"
#include "wait_for.h"

#include "core/helpers/async.h"
#include "core/scanner/adapters/holding_keyboard_wedge.h"
#include "core/scanner/adapters/keyboard_wedge_adapter.h"
#include "core/scanner/scan_arbiter.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace zarvo {
namespace {

// One line of a key-sequence fixture: "<ms since the previous line> <token> [char]".
struct KeyLine {
    qint64 afterMicros = 0;
    QString token;
    QString argument;
};

QList<KeyLine> readFixture(const QString& name)
{
    QFile file(test::sourceDir() + QStringLiteral("/tests/core/scanner/fixtures/wedge/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    QList<KeyLine> lines;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        lines << KeyLine{qint64(parts.value(0).toDouble() * 1000), parts.value(1), parts.value(2)};
    }
    return lines;
}

Qt::Key keyFor(const QString& character)
{
    const QChar c = character.front();
    if (c.isDigit()) {
        return Qt::Key(Qt::Key_0 + c.digitValue());
    }
    if (c.unicode() < 0x80) {
        return Qt::Key(c.toUpper().unicode());
    }
    return Qt::Key_unknown;
}

// QTest delivers to the focused widget when given none.
QWidget* const kFocused = nullptr;

// Sends one fixture line the way the platform would: to the focused widget.
void send(const KeyLine& line)
{
    using QTest::sendKeyEvent;
    if (line.token == u"char") {
        sendKeyEvent(QTest::Press, kFocused, keyFor(line.argument), line.argument, Qt::NoModifier);
        sendKeyEvent(QTest::Release, kFocused, keyFor(line.argument), line.argument, Qt::NoModifier);
    } else if (line.token == u"up") {
        sendKeyEvent(QTest::Release, kFocused, keyFor(line.argument), line.argument, Qt::NoModifier);
    } else if (line.token == u"repeat") {
        QWidget* target = QApplication::focusWidget();
        QKeyEvent press(QEvent::KeyPress, keyFor(line.argument), Qt::NoModifier, line.argument, true);
        QApplication::sendEvent(target, &press);
    } else if (line.token == u"enter" || line.token == u"cr") {
        sendKeyEvent(QTest::Press, kFocused, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
    } else if (line.token == u"lf") {
        sendKeyEvent(QTest::Press, kFocused, Qt::Key_J, QStringLiteral("\n"), Qt::ControlModifier);
    } else if (line.token == u"tab") {
        sendKeyEvent(QTest::Press, kFocused, Qt::Key_Tab, QStringLiteral("\t"), Qt::NoModifier);
    } else if (line.token == u"ctrl") {
        const QChar control = line.argument == u"STX" ? QChar(0x02) : QChar(0x1D);
        sendKeyEvent(QTest::Press, kFocused, Qt::Key_B, QString(control), Qt::ControlModifier);
    } else {
        ADD_FAILURE() << "unknown token " << line.token.toStdString();
    }
}

// A dialog with a focused field, a second field and a default button, over
// an arbiter with one wedge.
class WedgeHarness {
public:
    WedgeHarness()
    {
        auto* column = new QVBoxLayout(&dialog);
        column->addWidget(field);
        column->addWidget(other);
        auto* ok = new QPushButton(QStringLiteral("OK"));
        ok->setDefault(true);
        column->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        QObject::connect(field, &QLineEdit::returnPressed, &dialog, [this] { ++returnPresses; });
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        field->setFocus();
        wedge = std::make_shared<KeyboardWedgeAdapter>();
        arbiter = std::make_shared<ScanArbiter>(std::vector<std::shared_ptr<ScannerInputAdapter>>{wedge});
        QObject::connect(arbiter.get(), &ScanArbiter::scanned, arbiter.get(),
                         [this](const ScannerResult& r) { scans << r; });
        test::waitFor(arbiter->start());
    }
    ~WedgeHarness() { test::waitFor(arbiter->dispose()); }

    void replay(const QString& fixture, test::VirtualClock& clock)
    {
        startedAt = clock.now();
        for (const KeyLine& line : readFixture(fixture)) {
            clock.advance(std::chrono::microseconds(line.afterMicros));
            send(line);
        }
    }

    QDialog dialog;
    QLineEdit* field = new QLineEdit;
    QLineEdit* other = new QLineEdit;
    int returnPresses = 0;
    std::shared_ptr<KeyboardWedgeAdapter> wedge;
    std::shared_ptr<ScanArbiter> arbiter;
    QList<ScannerResult> scans;
    QDateTime startedAt;
};

struct WedgeCase {
    const char* fixture;
    const char* code;       // empty: no code
    bool enterReachesField; // the field saw its Enter (returnPressed)
    int firstKeyMs = 0;     // when the code's first key came, from the start
};

void PrintTo(const WedgeCase& c, std::ostream* os) { *os << c.fixture; }

const std::vector<WedgeCase> kCases = {
    {"burst_enter.keys", "ABC123", false},
    {"burst_tab.keys", "SKU-771", false},
    {"human_typing.keys", "", true},
    {"mean_90.keys", "WXYZ", false},
    {"mean_100.keys", "", true},
    {"gap_420.keys", "CDEF", false, 430},
    {"two_chars_enter.keys", "", true},
    {"arabic_digits.keys", "628123ب", false},
    {"stx_gs_crlf.keys", "0109" "10A", false, 5},
    {"repeat_and_release.keys", "456", false},
};

class WedgeReplay : public ::testing::TestWithParam<WedgeCase> {};

TEST_P(WedgeReplay, PublishesMachineBurstsAndConsumesOnlyTheirTerminator)
{
    const WedgeCase& c = GetParam();
    test::VirtualClock clock;
    WedgeHarness harness;
    harness.replay(QString::fromLatin1(c.fixture), clock);
    clock.advance(1s); // past any idle completion

    const QString expected = QString::fromUtf8(c.code);
    if (expected.isEmpty()) {
        EXPECT_TRUE(harness.scans.isEmpty()) << c.fixture << ": " << harness.scans.value(0).value.toStdString();
    } else {
        ASSERT_EQ(harness.scans.size(), 1) << c.fixture;
        EXPECT_EQ(harness.scans[0].value, expected) << c.fixture;
        EXPECT_EQ(harness.scans[0].source, ScannerSource::keyboardEmulation);
        EXPECT_EQ(harness.scans[0].at, harness.startedAt.addMSecs(c.firstKeyMs)) << "stamped at the first key";
    }
    EXPECT_EQ(harness.returnPresses > 0, c.enterReachesField) << c.fixture;
    // A scan's Enter never presses the default button; a person's does.
    EXPECT_EQ(harness.dialog.result() == QDialog::Accepted, c.enterReachesField) << c.fixture;
    if (harness.dialog.isVisible()) {
        EXPECT_EQ(QApplication::focusWidget(), harness.field) << c.fixture;
    }
    // Characters are never consumed: the field got them as typed.
    EXPECT_FALSE(harness.field->text().isEmpty()) << c.fixture;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, WedgeReplay, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.fixture;
    return name.substr(0, name.find('.'));
});

TEST(WedgeIdle, ABurstWithoutTerminatorCompletes450msAfterItsLastKey)
{
    test::VirtualClock clock;
    WedgeHarness harness;
    harness.replay(QStringLiteral("burst_no_terminator.keys"), clock);
    clock.advance(449ms);
    EXPECT_TRUE(harness.scans.isEmpty());
    clock.advance(1ms);
    ASSERT_EQ(harness.scans.size(), 1);
    EXPECT_EQ(harness.scans[0].value, QStringLiteral("987654"));
    EXPECT_EQ(harness.scans[0].at, harness.startedAt);
}

TEST(WedgeLength, AnOverlongBurstIsDroppedWhole)
{
    test::VirtualClock clock;
    WedgeHarness harness;
    using QTest::sendKeyEvent;
    for (int i = 0; i < 2100; ++i) {
        clock.advance(1ms);
        sendKeyEvent(QTest::Press, kFocused, Qt::Key_7, QStringLiteral("7"), Qt::NoModifier);
    }
    sendKeyEvent(QTest::Press, kFocused, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
    clock.advance(1s);
    EXPECT_TRUE(harness.scans.isEmpty());
    EXPECT_EQ(harness.returnPresses, 1) << "not a scan, so its Enter is the field's";
}

// Types `code` as a scanner would, 8 ms a key, ended by Enter.
void scanBurst(test::VirtualClock& clock, const QString& code)
{
    using QTest::sendKeyEvent;
    for (const QChar c : code) {
        clock.advance(8ms);
        sendKeyEvent(QTest::Press, kFocused, keyFor(QString(c)), QString(c), Qt::NoModifier);
    }
    clock.advance(8ms);
    sendKeyEvent(QTest::Press, kFocused, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
}

TEST(WedgeRouting, TheNewestScreenHearsAndThePageHearsAgainOnceTheDialogGoes)
{
    test::VirtualClock clock;
    // GIVEN a page listening
    WedgeHarness page;
    // AND a dialog over it with its own arbiter
    test::ListeningWedge dialog;
    EXPECT_TRUE(dialog.wedge->isListening());
    EXPECT_FALSE(page.wedge->isListening());

    scanBurst(clock, QStringLiteral("DLG001"));
    EXPECT_EQ(dialog.scans, QStringList{QStringLiteral("DLG001")});
    EXPECT_TRUE(page.scans.isEmpty());

    // WHILE the dialog resolves its code (locked), the page still hears nothing
    dialog.arbiter->lock();
    clock.advance(1s);
    scanBurst(clock, QStringLiteral("DLG002"));
    EXPECT_EQ(dialog.scans.size(), 1);
    EXPECT_TRUE(page.scans.isEmpty());

    // WHEN the dialog goes, the page hears again
    test::waitFor(dialog.arbiter->dispose());
    EXPECT_TRUE(page.wedge->isListening());
    clock.advance(1s);
    scanBurst(clock, QStringLiteral("PAGE01"));
    ASSERT_EQ(page.scans.size(), 1);
    EXPECT_EQ(page.scans[0].value, QStringLiteral("PAGE01"));
}

TEST(WedgeRouting, AScreenDeletedMidBurstGetsNothing)
{
    test::VirtualClock clock;
    WedgeHarness page;
    int late = 0;
    using QTest::sendKeyEvent;
    {
        auto wedge = std::make_shared<KeyboardWedgeAdapter>();
        auto arbiter = std::make_shared<ScanArbiter>(std::vector<std::shared_ptr<ScannerInputAdapter>>{wedge});
        auto* screen = new QObject;
        QObject::connect(arbiter.get(), &ScanArbiter::scanned, screen, [&] { ++late; });
        test::waitFor(arbiter->start());
        for (const QChar c : QStringLiteral("MID")) {
            clock.advance(8ms);
            sendKeyEvent(QTest::Press, kFocused, keyFor(QString(c)), QString(c), Qt::NoModifier);
        }
        // The screen goes mid-burst: it lets its arbiter dispose on its own.
        delete screen;
        fireAndForget(arbiter->dispose());
    }
    for (const QChar c : QStringLiteral("BURST")) {
        clock.advance(8ms);
        sendKeyEvent(QTest::Press, kFocused, keyFor(QString(c)), QString(c), Qt::NoModifier);
    }
    clock.advance(1s);
    EXPECT_EQ(late, 0);
    // What was typed before the screen went was its; the page hears the rest.
    ASSERT_EQ(page.scans.size(), 1);
    EXPECT_EQ(page.scans[0].value, QStringLiteral("BURST"));
}

// Keys `gapMs` apart, the first `gapMs` after what came before.
QList<KeyLine> typed(const QString& characters, double gapMs)
{
    QList<KeyLine> lines;
    for (const QChar c : characters) {
        lines << KeyLine{qint64(gapMs * 1000), QStringLiteral("char"), QString(c)};
    }
    return lines;
}

KeyLine enterAfter(double ms) { return {qint64(ms * 1000), QStringLiteral("enter"), {}}; }

struct HoldingCase {
    const char* name;
    QList<KeyLine> keys;
    QString code;           // empty: no code
    QString fieldText;      // what the focused field got, as typed
    bool enterReachesField; // the field saw its Enter
};

TEST(HoldingWedge, KeysWithinTheGapEndedByEnterAreACodeAndTheRestReachTheField)
{
    const std::vector<HoldingCase> cases = {
        {"120 ms apart, Enter 120 ms on", typed(QStringLiteral("4711"), 120) << enterAfter(120), QStringLiteral("4711"), {}, false},
        {"Enter 121 ms on", typed(QStringLiteral("4711"), 8) << enterAfter(121), {}, QStringLiteral("4711"), true},
        {"121 ms between keys", typed(QStringLiteral("47"), 8) << typed(QStringLiteral("1"), 121) << typed(QStringLiteral("23"), 8) << enterAfter(8),
         QStringLiteral("123"), QStringLiteral("47"), false},
        {"two keys and Enter", typed(QStringLiteral("12"), 8) << enterAfter(8), {}, QStringLiteral("12"), true},
        {"Eastern Arabic digits", typed(QStringLiteral("٤٧١١"), 8) << enterAfter(8), QStringLiteral("4711"), {}, false},
    };
    for (const HoldingCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::VirtualClock clock;
        WedgeHarness harness;
        QStringList codes;
        HoldingKeyboardWedge holding([&](const QString& code) { codes << code; });
        holding.listen();
        for (const KeyLine& line : c.keys) {
            clock.advance(std::chrono::microseconds(line.afterMicros));
            send(line);
        }
        clock.advance(1s);
        EXPECT_EQ(codes, c.code.isEmpty() ? QStringList() : QStringList{c.code});
        EXPECT_EQ(harness.field->text(), c.fieldText);
        EXPECT_EQ(harness.returnPresses > 0, c.enterReachesField);
        EXPECT_TRUE(harness.scans.isEmpty()) << "the older wedge heard " << harness.scans.value(0).value.toStdString();
    }
}

TEST(HoldingWedge, OnlyTheNewestClaimantHearsAndReleasingGivesTheKeysBack)
{
    test::VirtualClock clock;
    // GIVEN a page's wedge listening, and a holding wedge claiming over it
    WedgeHarness page;
    QStringList codes;
    auto holding = std::make_unique<HoldingKeyboardWedge>([&](const QString& code) { codes << code; });
    holding->listen();
    EXPECT_TRUE(holding->isListening());
    EXPECT_FALSE(page.wedge->isListening());

    // WHEN a code is scanned THEN only the holding wedge has it, and neither
    // its keys nor its Enter reached the field
    scanBurst(clock, QStringLiteral("ABC123"));
    EXPECT_EQ(codes, QStringList{QStringLiteral("ABC123")});
    EXPECT_TRUE(page.field->text().isEmpty());
    EXPECT_EQ(page.returnPresses, 0);

    // WHEN keys as fast as a scan's come with no Enter THEN the field gets
    // them after the pause, and the page's wedge, which would complete them
    // into a code, never hears them
    for (const KeyLine& line : typed(QStringLiteral("XYZ789"), 8)) {
        clock.advance(std::chrono::microseconds(line.afterMicros));
        send(line);
    }
    clock.advance(1s);
    EXPECT_EQ(page.field->text(), QStringLiteral("XYZ789"));

    // WHEN a dialog's wedge claims over the holding one THEN the dialog alone
    // hears, and once it goes the holding wedge hears again
    auto dialog = std::make_unique<test::ListeningWedge>();
    EXPECT_FALSE(holding->isListening());
    scanBurst(clock, QStringLiteral("DLG001"));
    EXPECT_EQ(dialog->scans, QStringList{QStringLiteral("DLG001")});
    dialog.reset();
    EXPECT_TRUE(holding->isListening());
    clock.advance(1s);
    scanBurst(clock, QStringLiteral("HLD002"));
    EXPECT_EQ(codes, (QStringList{QStringLiteral("ABC123"), QStringLiteral("HLD002")}));

    // WHEN the holding wedge stops THEN the page's wedge hears again; and
    // the same once a second one is destroyed instead
    holding->stop();
    EXPECT_TRUE(page.wedge->isListening());
    clock.advance(1s);
    scanBurst(clock, QStringLiteral("PAGE01"));
    holding = std::make_unique<HoldingKeyboardWedge>([&](const QString& code) { codes << code; });
    holding->listen();
    holding.reset();
    EXPECT_TRUE(page.wedge->isListening());
    clock.advance(3s);
    scanBurst(clock, QStringLiteral("PAGE02"));
    EXPECT_EQ(codes.size(), 2);
    ASSERT_EQ(page.scans.size(), 2);
    EXPECT_EQ(page.scans[0].value, QStringLiteral("PAGE01"));
    EXPECT_EQ(page.scans[1].value, QStringLiteral("PAGE02"));
}

} // namespace
} // namespace zarvo
