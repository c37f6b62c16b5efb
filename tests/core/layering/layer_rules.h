#pragma once

// The rule engine behind the layering test: reads the layer map (the folder
// of every source file gives its layer; the rules say which layer may
// include which) and checks a source tree against it, naming each file and
// line that breaks a rule.
//
// The map is a tab-separated file, one row a line, '#' starts a comment:
//   folder  <path>  <layer>
//       A folder under src/ and its layer. A segment "*" stands for any one
//       name (features/*/data); the row with fewer "*" wins. The layer
//       "folders" holds folders only: a source file placed there breaks the
//       map.
//   rule  <id>  never  <from layers>  <to layers>  <why>
//       A file of a from-layer never includes a header of a to-layer.
//   rule  <id>  never-reach  <from layers>  <to layers>  <why>
//       …neither directly nor through a chain of the project's headers.
//       The to layers may end in "via <layers>": a chain that passes through
//       a header of one of those layers of the file's own feature is let
//       through ("core.database via feature.data feature.domain").
//   rule  <id>  only  <from layers>  <to layers>  <why>
//       A file of a from-layer includes the project's headers of the
//       to-layers only.
//   rule  <id>  across-features  <from layers>  <to layers>  <why>
//       An include from one feature into another lands in a to-layer.
//   rule  <id>  call  <tokens>  <layers>  <why>
//       The calls (such as sl() or printingSources()) appear in files of
//       these layers only; comments, strings and the function's own
//       declaration do not count. The token ::instance() stands for the
//       instance() of any of the project's classes (not Qt's).
//   rule  <id>  files  <from layers>  <name patterns>  <why>
//       A file of a from-layer has a name that matches a pattern
//       ("*_module.*").
//   allow  <file>  <include>  <why>
//       One include, as written in that file, that a rule lets through; or
//       one call a call rule lets through there ("Ticker::instance()").
//   stays  <file>  <why>
//       One file a files rule lets stand where it is.
// Layer lists are separated by spaces; "core.*" names every layer whose name
// starts with "core.". Angled includes of Qt Widgets headers belong to the
// pseudo layer "qt.widgets"; other angled includes to no layer.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zarvo::layering {

struct FolderRow {
    QString pattern;
    QString layer;
};

struct Rule {
    QString id;
    QString kind;
    QStringList from;
    QStringList to;
    QString why;
    // never-reach only: layers of the file's own feature a chain may pass
    // through ("core.database via feature.data").
    QStringList via;
};

struct Allowance {
    QString file;
    QString include;
    QString why;
};

struct Stay {
    QString file;
    QString why;
};

class LayerMap {
public:
    // Lines that do not parse are returned in `errors` ("line 12: …").
    static LayerMap parse(const QString& text, QStringList* errors);

    // The layer of a folder ("src/app/core/state"), none when no row names it.
    [[nodiscard]] std::optional<QString> layerOf(const QString& folder) const;
    [[nodiscard]] const QList<FolderRow>& folders() const { return m_folders; }
    [[nodiscard]] const QList<Rule>& rules() const { return m_rules; }
    [[nodiscard]] const QList<Allowance>& allowances() const { return m_allowances; }
    [[nodiscard]] const QList<Stay>& stays() const { return m_stays; }
    [[nodiscard]] const Rule* rule(const QString& id) const;

private:
    QList<FolderRow> m_folders;
    QList<Rule> m_rules;
    QList<Allowance> m_allowances;
    QList<Stay> m_stays;
};

// What the engine reads: folders and files by path relative to the
// repository ("src/app/core/state/bloc.h").
class SourceTree {
public:
    virtual ~SourceTree() = default;
    // Every folder under src/, src itself included.
    [[nodiscard]] virtual QStringList folders() const = 0;
    // Every .h and .cpp under src/.
    [[nodiscard]] virtual QStringList files() const = 0;
    [[nodiscard]] virtual QString read(const QString& file) const = 0;
    [[nodiscard]] virtual bool isFile(const QString& path) const = 0;
};

// The tree on disk under a repository folder.
class DiskTree final : public SourceTree {
public:
    explicit DiskTree(QString repository);
    [[nodiscard]] QStringList folders() const override;
    [[nodiscard]] QStringList files() const override;
    [[nodiscard]] QString read(const QString& file) const override;
    [[nodiscard]] bool isFile(const QString& path) const override;

private:
    QString m_root;
    QStringList m_folders;
    QStringList m_files;
};

// A small tree held in memory (file path → text).
class MemoryTree final : public SourceTree {
public:
    explicit MemoryTree(QHash<QString, QString> files) : m_files(std::move(files)) {}
    [[nodiscard]] QStringList folders() const override;
    [[nodiscard]] QStringList files() const override;
    [[nodiscard]] QString read(const QString& file) const override { return m_files.value(file); }
    [[nodiscard]] bool isFile(const QString& path) const override { return m_files.contains(path); }

private:
    QHash<QString, QString> m_files;
};

// One place that breaks the map.
struct Breach {
    QString rule; // the rule's id, or "map" for a folder the map does not name
    QString file;
    int line = 0;
    QString detail;
    // "src/app/core/x.cpp:12: includes features/… [core.runtime → feature.domain] (rule: why)"
    [[nodiscard]] QString text() const;
};

// Whether an angled include names a Qt Widgets header.
using WidgetHeaderTest = std::function<bool(const QString& angledInclude)>;

[[nodiscard]] QList<Breach> check(const LayerMap& map, const SourceTree& tree, const WidgetHeaderTest& isWidgetHeader);

// The rows without a "*" that name a folder the tree does not have.
[[nodiscard]] QStringList rowsWithoutFolder(const LayerMap& map, const SourceTree& tree);

// Coroutines that keep their object by hand instead of awaiting through
// guardedBy / guardedQuietly: inside a coroutine body (a function or lambda
// body that itself holds co_await, co_return or co_yield), a
// `QPointer<…> name(this)` (or `= this`, `{this}`), a `shared_from_this()`,
// or a `.lock()` of a weak_ptr taken from `weak_from_this()`. One breach of
// rule "guarded-awaits" for each, at its line. A deliberate keep-alive is
// written `keepAliveUntilDone(shared_from_this())` and is let through.
[[nodiscard]] QList<Breach> handKeptCoroutines(const SourceTree& tree);

// The breaches of one rule, one text per line, for a test's failure message.
[[nodiscard]] QString describe(const QList<Breach>& breaches);

} // namespace zarvo::layering
