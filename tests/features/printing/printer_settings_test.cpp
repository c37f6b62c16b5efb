// The printer settings over a real preferences file: the default printer,
// location bindings, aliases, papers and roll widths read and written as the
// store keeps them, damaged values read leniently, and a store that cannot
// write throws without changing what it holds.

#include "core/cache/preferences_store.h"
#include "features/printing/data/printer_config_preferences.h"

#include "support/test_dirs.h"
#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Checks how printer settings are written to and read back from a real preferences file in a
// temporary folder. Tests either go through settings or use put() to plant raw and damaged values
// under the store's keys, then compare what settings reads with what onDisk() finds in the file.
// Calling open() again builds a new store and new settings over the same file, which shows what
// was really written. breakTheFolder() makes later writes fail, so it has to come after the values
// a test wants to keep.
class PrinterSettings : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    void open()
    {
        // The store and the settings are replaced together, because the settings object works on
        // the store it was given. Renewing only one would leave the two on different stores.
        store = test::waitFor(PreferencesStore::open(path()));
        settings = std::make_shared<PrinterConfigPreferences>(store);
    }
    QString path() const { return dir.filePath(QStringLiteral("prefs/preferences.json")); }
    // Writes past the settings object, straight into the store, so a test can plant values that
    // the settings would not write themselves.
    void put(const QString& key, PreferencesStore::Value value) { ASSERT_TRUE(test::waitFor(store->set(key, value))); }
    // What the file on disk holds under `key`.
    QJsonValue onDisk(const QString& key) const
    {
        // A key that is not in the file gives an undefined value, whose toString() is empty. The
        // check is EXPECT because the function returns a value.
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object().value(key);
    }
    // The store's folder becomes a file: every later write fails.
    void breakTheFolder()
    {
        const QString folder = QFileInfo(path()).absolutePath();
        QDir(folder).removeRecursively();
        // Opening for writing creates the file. It is closed when the function ends but stays on
        // disk, so the folder's name remains taken.
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }

    // Declared first and so destroyed last, after the settings and the store that work on files
    // inside it.
    test::TempDir dir;
    std::shared_ptr<PreferencesStore> store;
    std::shared_ptr<PrinterConfigPreferences> settings;
};

TEST_F(PrinterSettings, TheDefaultPrinterNeedsItsNameAndUrlAndDefaultsTheRest)
{
    put(QStringLiteral("printer.name"), QStringLiteral("Counter"));
    EXPECT_EQ(settings->load(), std::nullopt);
    put(QStringLiteral("printer.url"), QStringLiteral("counter-roll"));
    // With name and url present the missing fields are filled in: the connection type as "usb",
    // the flag as true. A location binding without a type reads as "system" instead.
    EXPECT_EQ(settings->load(), (PrinterConfig{"Counter", "counter-roll", "usb", true}));

    const PrinterConfig saved{"Kitchen", "kitchen", "system", false};
    test::waitFor(settings->save(saved));
    open(); // the file, not memory
    EXPECT_EQ(settings->load(), saved);

    test::waitFor(settings->bindLocation("K1", "Kitchen", {"kitchen", "Kitchen", "system"}));
    test::waitFor(settings->setAlias("kitchen", "Hot line"));
    test::waitFor(settings->setPapers("kitchen", {PaperFormat::a4}));
    test::waitFor(settings->setRollWidth("kitchen", RollWidth::mm58));
    // Only the four keys of the default printer go. Bindings, aliases, papers and roll widths are
    // stored apart from it, and the checks below expect them unchanged.
    test::waitFor(settings->clear());
    EXPECT_EQ(settings->load(), std::nullopt);
    for (const char* key : {"printer.name", "printer.url", "printer.connection_type", "printer.enabled"}) {
        EXPECT_FALSE(store->contains(QString::fromLatin1(key))) << key;
    }
    EXPECT_EQ(settings->locationPrinters().size(), 1u);
    EXPECT_EQ(settings->displayName("kitchen", "x"), "Hot line");
    EXPECT_EQ(settings->papersFor("kitchen"), PaperSet{PaperFormat::a4});
    EXPECT_EQ(settings->rollWidth(QStringLiteral("kitchen")), RollWidth::mm58);
}

TEST_F(PrinterSettings, LocationBindingsSkipWhatDoesNotDecodeAndRepairDamagedText)
{
    put(QStringLiteral("printer.locations"), QStringLiteral("{not json"));
    EXPECT_TRUE(settings->locationPrinters().empty());
    test::waitFor(settings->bindLocation("B2", std::nullopt, {"bar", "Bar", "system"}));
    // Text that is not JSON counts as no bindings, so the next write starts a new object. The
    // comparison is with exact text: a location without a name gets no location_name field at all.
    EXPECT_EQ(onDisk("printer.locations").toString(),
              R"({"B2":{"location_code":"B2","printer":{"url":"bar","name":"Bar","connection_type":"system"}}})");

    // A has an empty code and B's printer has no name, so both are skipped. C and "key" decode,
    // which gives the two bindings expected below.
    put(QStringLiteral("printer.locations"),
        QStringLiteral(R"({"A":{"location_code":"","printer":{"url":"a","name":"A"}},)"
                       R"("B":{"location_code":"B","printer":{"url":"b"}},)"
                       R"("C":{"location_code":"C","location_name":"Grill","printer":{"url":"c","name":7}},)"
                       R"("key":{"location_code":"D","printer":{"url":"d","name":"D","connection_type":"network"}}})"));
    const std::map<QString, LocationPrinter> bound = settings->locationPrinters();
    ASSERT_EQ(bound.size(), 2u);
    // No connection type: "system"; any value reads as text.
    EXPECT_EQ(bound.at("C"), (LocationPrinter{"C", "Grill", {"c", "7", "system"}}));
    // Keyed by the stored key, not the code inside.
    EXPECT_EQ(bound.at("key").locationCode, "D");
    EXPECT_EQ(settings->locationPrinter("D"), std::nullopt);

    test::waitFor(settings->unbindLocation("C"));
    EXPECT_EQ(settings->locationPrinters().count("C"), 0u);
}

TEST_F(PrinterSettings, AliasesAreTrimmedPlainAndBlankOnesGo)
{
    put(QStringLiteral("printer.aliases"), QStringLiteral(R"({"n":5,"b":"  ","k":"Kept"})"));
    // Unlike a printer's name in a binding, an alias must be a string: the number 5 is skipped and
    // so is the blank one, which leaves only k.
    EXPECT_EQ(settings->aliases(), (std::map<QString, QString>{{"k", "Kept"}}));

    struct Case {
        QString typed;
        std::optional<QString> stored;
    };
    // An empty expected value means that no alias is kept and the system's name shows. In the
    // third case U+202E vanishes without a trace while the line feed becomes a space; in the last,
    // 200 characters are cut to kMaxPrinterNameLength.
    const std::vector<Case> cases = {
        {"  Counter 1  ", "Counter 1"},
        {"   ", std::nullopt},
        // Controls and direction overrides never reach a screen or the file.
        {QString::fromUtf8("Bar\u202Eexe.pdf\n2"), "Barexe.pdf 2"},
        {"<b>Grill</b>", "<b>Grill</b>"},
        {QString(200, u'x'), QString(kMaxPrinterNameLength, u'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Each case writes to the same printer p, so the blank one also shows that an alias stored
        // just before is removed.
        test::waitFor(settings->setAlias("p", c.typed));
        EXPECT_EQ(settings->displayName("p", "System name"), c.stored.value_or("System name"));
    }
    // The invalid entries went with the first write.
    EXPECT_EQ(onDisk("printer.aliases").toString(), R"({"k":"Kept","p":")" + QString(kMaxPrinterNameLength, u'x') + R"("})");
}

TEST_F(PrinterSettings, PapersAndRollWidthsReadLeniently)
{
    struct Wire {
        std::optional<QString> text;
        PaperFormat format;
    };
    // Case and the dash are ignored, so "a-4" is A4. An 80 in the text wins over A4, as "A480"
    // shows, and whatever is not recognised, such as "legal", falls back to the 80 mm roll.
    for (const Wire& w : std::vector<Wire>{{"Receipt 80mm", PaperFormat::receipt80mm},
                                           {"80", PaperFormat::receipt80mm},
                                           {"A480", PaperFormat::receipt80mm},
                                           {"", PaperFormat::receipt80mm},
                                           {std::nullopt, PaperFormat::receipt80mm},
                                           {"A4", PaperFormat::a4},
                                           {"a-4", PaperFormat::a4},
                                           {"A5", PaperFormat::a5},
                                           {"LETTER", PaperFormat::letter},
                                           {"legal", PaperFormat::receipt80mm}}) {
        EXPECT_EQ(PaperFormats::fromWire(w.text), w.format) << w.text.value_or("(none)").toStdString();
    }

    // An empty set means no restriction, so each format is accepted until papers are chosen.
    // Storing an empty set later removes the printer's entry and leaves {}.
    EXPECT_TRUE(settings->papersFor("p").empty());
    for (PaperFormat format : kPaperFormats) {
        EXPECT_TRUE(settings->acceptsPaper("p", format));
    }
    test::waitFor(settings->setPapers("p", {PaperFormat::a4}));
    EXPECT_FALSE(settings->acceptsPaper("p", PaperFormat::receipt80mm));
    test::waitFor(settings->setPapers("p", {}));
    EXPECT_TRUE(onDisk("printer.papers").toString() == "{}");
    // A null element reads as empty text: the roll.
    put(QStringLiteral("printer.papers"), QStringLiteral(R"({"q":["letter",null,"a4"],"r":"a4"})"));
    EXPECT_EQ(settings->papersFor("q"), (PaperSet{PaperFormat::letter, PaperFormat::receipt80mm, PaperFormat::a4}));
    // A value that is not a list is not taken as a single paper: "a4" for r reads as nothing
    // chosen.
    EXPECT_TRUE(settings->papersFor("r").empty());

    EXPECT_EQ(settings->rollWidth(std::nullopt), RollWidth::mm80);
    // The first member of each pair is JSON text, quotes included. Only the exact string 58mm
    // selects the narrow roll; 58MM and the bare number 58 both read as 80 mm.
    for (const auto& [stored, width] : std::vector<std::pair<QString, RollWidth>>{
             {R"("58mm")", RollWidth::mm58}, {R"("58MM")", RollWidth::mm80}, {"58", RollWidth::mm80}}) {
        put(QStringLiteral("printer.roll_widths"), QStringLiteral(R"({"p":)") + stored + u'}');
        EXPECT_EQ(settings->rollWidth(QStringLiteral("p")), width) << stored.toStdString();
    }

    // An empty list is never stored. It creates no key here, and further down it does not wipe the
    // two papers remembered before it.
    test::waitFor(settings->rememberSupportedPapers({}));
    EXPECT_FALSE(store->contains(QStringLiteral("printer.supported_papers")));
    test::waitFor(settings->rememberSupportedPapers({"A4", "receipt 80mm"}));
    test::waitFor(settings->rememberSupportedPapers({}));
    EXPECT_EQ(store->get(QStringLiteral("printer.supported_papers")),
              PreferencesStore::Value(QStringList{"A4", "receipt 80mm"}));
    EXPECT_EQ(settings->supportedPapers(), (PaperSet{PaperFormat::a4, PaperFormat::receipt80mm}));
}

TEST_F(PrinterSettings, AStoreThatCannotWriteThrowsAndKeepsWhatItHeld)
{
    const PrinterConfig before{"Counter", "counter", "system", true};
    test::waitFor(settings->save(before));
    breakTheFolder();
    // waitFor() passes on the exception thrown inside the task. The load() after it must still
    // give the old printer, so a failed write may not leave the new value in memory.
    EXPECT_THROW(test::waitFor(settings->save({"Bar", "bar", "system", true})), PrinterSettingsNotSaved);
    EXPECT_EQ(settings->load(), before);
    EXPECT_THROW(test::waitFor(settings->clear()), PrinterSettingsNotSaved);
    EXPECT_EQ(settings->load(), before);
    EXPECT_THROW(test::waitFor(settings->bindLocation("K", "Kitchen", {"k", "K", "system"})), PrinterSettingsNotSaved);
    EXPECT_TRUE(settings->locationPrinters().empty());
}

} // namespace
} // namespace zarvo
