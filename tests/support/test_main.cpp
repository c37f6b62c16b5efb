// Test main: creates the Qt application offscreen before any test runs.
//
// A folder's tests are compiled into one program; each test runs it with
//   --zarvo_program=<name>   the application name the test's program had
//                            (its settings and data are kept under it), and
//   --zarvo_sources=<a,b>    the test's sources, relative to the checkout:
//                            only the cases defined in them run (or are
//                            listed), within any --gtest_filter given too.

#include "app_setup/process_teardown.h"
#include "core/helpers/clock.h"

#include <QApplication>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// gtest's own pattern rules: '*' any run, '?' any one character.
bool matchesPattern(const char* pattern, const char* name)
{
    switch (*pattern) {
    case '\0':
        return *name == '\0';
    case '?':
        return *name != '\0' && matchesPattern(pattern + 1, name + 1);
    case '*':
        return (*name != '\0' && matchesPattern(pattern, name + 1)) || matchesPattern(pattern + 1, name);
    default:
        return *pattern == *name && matchesPattern(pattern + 1, name + 1);
    }
}

bool matchesAny(const QStringList& patterns, const std::string& name)
{
    for (const QString& pattern : patterns) {
        if (matchesPattern(pattern.toStdString().c_str(), name.c_str())) {
            return true;
        }
    }
    return false;
}

// Whether `full` passes a --gtest_filter: positive patterns, then after a
// '-' the negative ones, each list split by ':'.
bool passesFilter(const QString& filter, const std::string& full)
{
    const qsizetype dash = filter.indexOf(u'-');
    const QString positive = dash < 0 ? filter : filter.left(dash);
    const QString negative = dash < 0 ? QString() : filter.mid(dash + 1);
    const QStringList wanted = positive.isEmpty() ? QStringList{QStringLiteral("*")} : positive.split(u':');
    return matchesAny(wanted, full) && !matchesAny(negative.split(u':', Qt::SkipEmptyParts), full);
}

// Removes `--<flag>=value` from the arguments and answers the value.
std::string takeFlag(int& argc, char** argv, const char* flag)
{
    const std::string prefix = std::string("--") + flag + "=";
    std::string value;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) {
            value = argv[i] + prefix.size();
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return value;
}

// The filter that runs the cases defined in `sources` that the given filter
// lets through. A test whose sources define no case fails: it would run
// nothing and pass.
bool restrictToSources(const std::string& sources)
{
    const QStringList files = QString::fromStdString(sources).split(u',', Qt::SkipEmptyParts);
    const QString given = QString::fromStdString(::testing::GTEST_FLAG(filter));
    std::vector<std::string> chosen;
    bool defined = false;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& info = *suite.GetTestInfo(t);
            const QString file = QString::fromUtf8(info.file());
            bool mine = false;
            for (const QString& source : files) {
                mine = mine || file == source || file.endsWith(u'/' + source);
            }
            if (!mine) {
                continue;
            }
            defined = true;
            const std::string full = std::string(info.test_suite_name()) + "." + info.name();
            if (passesFilter(given, full)) {
                chosen.push_back(full);
            }
        }
    }
    if (!defined) {
        fprintf(stderr, "No test case is defined in %s\n", sources.c_str());
        return false;
    }
    std::string filter;
    for (const std::string& full : chosen) {
        filter += (filter.empty() ? "" : ":") + full;
    }
    // Nothing chosen: a pattern no name has, so nothing runs.
    ::testing::GTEST_FLAG(filter) = filter.empty() ? std::string("-*") : filter;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const std::string program = takeFlag(argc, argv, "zarvo_program");
    const std::string sources = takeFlag(argc, argv, "zarvo_sources");
    ::testing::InitGoogleTest(&argc, argv);
    if (!sources.empty() && !restrictToSources(sources)) {
        return 1;
    }
    if (::testing::GTEST_FLAG(list_tests)) {
        // Test discovery reads this output: nothing but the list may appear.
        return RUN_ALL_TESTS();
    }
    QApplication app(argc, argv);
    if (!program.empty()) {
        QCoreApplication::setApplicationName(QString::fromStdString(program));
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const int result = RUN_ALL_TESTS();
    // What the cases left of the process-wide objects goes now, as the
    // program's own quit does it, while the Qt application is still there:
    // the HTTP client's network access manager runs a thread of its own,
    // whose timers firing while the application is destroyed crash the
    // process after every case has passed.
    zarvo::tearDownProcess();
    return result;
}
