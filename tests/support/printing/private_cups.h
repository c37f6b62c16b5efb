#pragma once

// A print server of the test's own: cupsd in the foreground with its own
// configuration, spool, logs and socket in a temporary folder, reached
// through CUPS_SERVER, and stopped by its process id at the end. Raw queues
// send jobs unchanged to a socket:// address (the fake network printer).
//
//   PrivateCups cups;
//   ZARVO_SKIP_WITHOUT_CUPS(cups);   // says why; fails under CI=true
//   cups.addRawQueue("roll", printer.uri(), "Counter roll");

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <vector>

namespace zarvo::test {

struct CupsJob {
    int id = 0;
    QString printer;
    QString name;
    QString media;
    QString format;
    QString state;
};

class PrivateCups {
public:
    PrivateCups();
    ~PrivateCups();

    // Why the server could not be started; none when it runs.
    [[nodiscard]] const std::optional<QString>& unavailable() const { return m_unavailable; }
    [[nodiscard]] QString socketPath() const;

    // A raw queue (the document goes to `uri` as it is), accepting and enabled.
    bool addRawQueue(const QString& name, const QString& uri, const QString& info);
    bool setDefault(const QString& name);
    // cupsreject / cupsdisable.
    bool reject(const QString& name);
    bool stop(const QString& name);

    // Every job the server knows, completed ones too.
    [[nodiscard]] std::vector<CupsJob> jobs() const;
    [[nodiscard]] QString errorLog() const;

private:
    bool tool(const QString& program, QStringList arguments);
    void start();
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_cupsd;
    std::optional<QString> m_unavailable;
    QByteArray m_previousServer;
    bool m_hadServer = false;
};

#define ZARVO_SKIP_WITHOUT_CUPS(cups)                                                                                   \
    do {                                                                                                               \
        if (const std::optional<QString>& why = (cups).unavailable()) {                                               \
            if (qEnvironmentVariable("CI") == u"true") {                                                              \
                FAIL() << "no private print server: " << why->toStdString();                                           \
            }                                                                                                          \
            GTEST_SKIP() << "no private print server: " << why->toStdString();                                       \
        }                                                                                                              \
    } while (false)

} // namespace zarvo::test
