/*
 * Checks project sources against a layer map and scans them for coroutines that guard their object
 * by hand. LayerMap::parse turns tab-separated rows into folders, rules, allowances and stays; a
 * SourceTree supplies folders, files and text from disk or memory. check() runs one Checker, which
 * finds the layer of each file, resolves its includes and collects a Breach for what a rule
 * forbids. handKeptCoroutines() needs no map: it blanks comments and literals, finds the brace
 * blocks and searches the function bodies. All of this is pattern matching on text, not C++
 * parsing, so the patterns and the preserved text positions carry the result.
 */
#include "layer_rules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace zarvo::layering {

namespace {

// The layer given to an angled include that the widget header test accepts. No folder row is
// needed for it, and a rule can name it in its to-list.
constexpr auto kWidgets = "qt.widgets";
// A folder with this layer may hold folders but no source files; checkFile reports a file found
// there.
constexpr auto kFoldersOnly = "folders";

// "src/app/main.cpp" gives "src/app". A path without a slash gives an empty string, which is what
// ends the climb in MemoryTree::folders().
QString folderOf(const QString& file)
{
    const qsizetype slash = file.lastIndexOf(u'/');
    return slash < 0 ? QString() : file.left(slash);
}

bool layerIn(const QString& layer, const QStringList& names)
{
    for (const QString& name : names) {
        // Dropping just the star keeps the dot: "ui.*" becomes the prefix "ui.", which takes
        // "ui.forms" but neither "ui" itself nor "uikit".
        if (name == layer || (name.endsWith(QStringLiteral(".*")) && layer.startsWith(name.chopped(1)))) {
            return true;
        }
    }
    return false;
}

// The feature a file belongs to: the folder right under src/app/features.
QString featureOf(const QString& file)
{
    static const QString prefix = QStringLiteral("src/app/features/");
    if (!file.startsWith(prefix)) {
        return {};
    }
    // "src/app/features/printing/ui/a.h" gives "printing". Files outside the prefix give an empty
    // string, which callers read as no feature.
    return file.mid(prefix.size()).section(u'/', 0, 0);
}

struct Include {
    int line;
    bool angled;
    QString text;
};

// Takes the raw source, not the output of codeOnly, because blanking the literals would also erase
// the path of a quoted include.
QList<Include> includesOf(const QString& source)
{
    // The pattern is anchored to the start of a line, so an include behind // is not matched.
    static const QRegularExpression directive(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
    QList<Include> out;
    const QStringList lines = source.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = directive.match(lines[i]);
        if (match.hasMatch()) {
            // The loop counts from 0, but breaches show line numbers from 1.
            out.append({i + 1, match.captured(1) == u"<", match.captured(2)});
        }
    }
    return out;
}

// The text with comments and string literals blanked, line breaks kept, so
// that positions still give line numbers.
QString codeOnly(const QString& source)
{
    // Characters are overwritten in place and none is added or removed, so an offset in the result
    // is the same offset in the source.
    QString out = source;
    enum class In { code, line, block, text, character } in = In::code;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        const QChar next = i + 1 < out.size() ? out[i + 1] : QChar();
        switch (in) {
        case In::code:
            if (c == u'/' && next == u'/') {
                in = In::line;
                // The state is now line, so the second slash is blanked by the next round of the
                // loop.
                out[i] = u' ';
            } else if (c == u'/' && next == u'*') {
                in = In::block;
                out[i] = u' ';
            } else if (c == u'"') {
                in = In::text;
            } else if (c == u'\'') {
                in = In::character;
            }
            break;
        case In::line:
            // The line break stays and ends the comment; line numbers are later counted from these
            // breaks.
            if (c == u'\n') {
                in = In::code;
            } else {
                out[i] = u' ';
            }
            break;
        case In::block:
            if (c == u'*' && next == u'/') {
                out[i] = u' ';
                out[i + 1] = u' ';
                // Steps over the slash that was just blanked, so it is not read again as code.
                ++i;
                in = In::code;
            } else if (c != u'\n') {
                out[i] = u' ';
            }
            break;
        case In::text:
        case In::character:
            if (c == u'\\') {
                // An escape is blanked as a pair and skipped, so the quote in \" does not end the
                // literal. A line break after the backslash is kept for the line count.
                out[i] = u' ';
                if (i + 1 < out.size() && out[i + 1] != u'\n') {
                    out[i + 1] = u' ';
                }
                ++i;
            } else if ((in == In::text && c == u'"') || (in == In::character && c == u'\'') || c == u'\n') {
                in = In::code;
            } else {
                out[i] = u' ';
            }
            break;
        }
    }
    return out;
}

// Holds the state of one run. The map, the tree and the header test are kept by reference and must
// outlive it. Breaches and caches pile up in the members, so a new run needs a new Checker, as
// check() makes one.
class Checker {
public:
    Checker(const LayerMap& map, const SourceTree& tree, const WidgetHeaderTest& isWidgetHeader)
        : m_map(map), m_tree(tree), m_isWidgetHeader(isWidgetHeader)
    {
        for (const Allowance& allowance : map.allowances()) {
            // File and include are joined by a line break, which neither part can contain when the
            // map was parsed line by line. checkCall looks up the same set with the name of the
            // called function in place of the include.
            m_allowed.insert(allowance.file + u'\n' + allowance.include);
        }
        for (const Stay& stay : map.stays()) {
            m_stays.insert(stay.file);
        }
    }

    QList<Breach> run()
    {
        // Unmapped folders are reported here once, so checkFile can pass over their files
        // silently.
        checkFolders();
        for (const QString& file : m_tree.files()) {
            checkFile(file);
        }
        return m_breaches;
    }

private:
    // There are three outcomes: a project file with its path, a widget header with a layer but no
    // path, and an include that could not be placed, with both empty.
    struct Target {
        QString path;  // resolved project file, empty for an outside header
        QString layer; // empty when the include belongs to no layer
    };

    // What a run asks again and again (each file's folder, includes and code,
    // a rule's call pattern), worked out once: the tree is read as it was
    // when the run began.
    std::optional<QString> layerOfFolder(const QString& folder)
    {
        auto it = m_layers.constFind(folder);
        if (it == m_layers.constEnd()) {
            // An answer of "no layer" is stored as well, so an unmapped folder is looked up in the
            // map once per run.
            it = m_layers.insert(folder, m_map.layerOf(folder));
        }
        return *it;
    }

    std::optional<QString> layerOfFile(const QString& file) { return layerOfFolder(folderOf(file)); }

    // Returns a copy on purpose: chainTo loops over the list while its recursion inserts into
    // m_includes, and a reference into the hash could dangle after such an insert. QList shares
    // its data, so the copy is cheap.
    QList<Include> includesIn(const QString& file)
    {
        auto it = m_includes.constFind(file);
        if (it == m_includes.constEnd()) {
            it = m_includes.insert(file, includesOf(m_tree.read(file)));
        }
        return *it;
    }

    // The source is used on the first call for a file alone; later calls return the stored text,
    // so the caller has to pass that file's own source.
    QString codeIn(const QString& file, const QString& source)
    {
        auto it = m_code.constFind(file);
        if (it == m_code.constEnd()) {
            it = m_code.insert(file, codeOnly(source));
        }
        return *it;
    }

    // A quoted include as the compiler finds it: beside the including file,
    // then under src/app, then under src/host.
    Target targetOf(const QString& from, const Include& include)
    {
        // Angled includes are not looked up in the tree. Without a header test they get no layer
        // at all.
        if (include.angled) {
            return {QString(), m_isWidgetHeader && m_isWidgetHeader(include.text) ? QString::fromLatin1(kWidgets)
                                                                                  : QString()};
        }
        for (const QString& base : {folderOf(from), QStringLiteral("src/app"), QStringLiteral("src/host")}) {
            // cleanPath folds the dots: "../b/x.h" included from a file in "src/app/a" becomes
            // "src/app/b/x.h", the form in which the tree names its files.
            const QString candidate = QDir::cleanPath(base + u'/' + include.text);
            if (m_tree.isFile(candidate)) {
                // The first base that has the file wins. A file in an unmapped folder keeps its
                // path but has an empty layer, so chainTo can still follow it.
                return {candidate, layerOfFile(candidate).value_or(QString())};
            }
        }
        return {};
    }

    bool allowed(const QString& file, const Include& include) const
    {
        return m_allowed.contains(file + u'\n' + include.text);
    }

    void add(const Rule& rule, const QString& file, int line, const QString& detail)
    {
        m_breaches.append({rule.id, file, line, detail + QStringLiteral(" (") + rule.why + u')'});
    }

    void checkFolders()
    {
        for (const QString& folder : m_tree.folders()) {
            if (!layerOfFolder(folder)) {
                m_breaches.append({QStringLiteral("map"), folder, 0,
                                   QStringLiteral("a folder the layer map does not name")});
            }
        }
    }

    void checkFile(const QString& file)
    {
        const std::optional<QString> layer = layerOfFile(file);
        if (!layer) {
            return; // its folder is already reported
        }
        // One breach for the file is enough; no rule is applied to it after that.
        if (*layer == QLatin1String(kFoldersOnly)) {
            m_breaches.append({QStringLiteral("map"), file, 0,
                               QStringLiteral("a source file in a folder the layer map keeps for folders only")});
            return;
        }
        const QString source = m_tree.read(file);
        const QList<Include> includes = includesIn(file);
        for (const Rule& rule : m_map.rules()) {
            // Has to come before the from-layer test: in a call rule the from-list holds function
            // names, not layers, so that test would skip the rule.
            if (rule.kind == QLatin1String("call")) {
                checkCall(rule, file, *layer, source);
                continue;
            }
            if (!layerIn(*layer, rule.from)) {
                continue;
            }
            // This kind and never-reach judge the file as a whole, so they are handled ahead of
            // the loop over single includes.
            if (rule.kind == QLatin1String("files")) {
                checkName(rule, file);
                continue;
            }
            if (rule.kind == QLatin1String("never-reach")) {
                checkReach(rule, file, *layer);
                continue;
            }
            for (const Include& include : includes) {
                if (allowed(file, include)) {
                    continue;
                }
                const Target target = targetOf(file, include);
                // Neither a known project layer nor a widget header, so there is nothing a rule
                // could compare.
                if (target.layer.isEmpty()) {
                    continue;
                }
                const QString crossing = QStringLiteral("includes ") + include.text + QStringLiteral(" [") + *layer
                    + QStringLiteral(" → ") + target.layer + u']';
                if (rule.kind == QLatin1String("never")) {
                    // Widget headers count here, since just the layer is looked at: a rule can
                    // forbid "qt.widgets" to a layer.
                    if (layerIn(target.layer, rule.to)) {
                        add(rule, file, include.line, crossing);
                    }
                } else if (rule.kind == QLatin1String("only")) {
                    // The path test leaves widget headers out of this kind. The file's own layer
                    // is not exempt, so the to-list must name it if its files include one another.
                    if (!target.path.isEmpty() && !layerIn(target.layer, rule.to)) {
                        add(rule, file, include.line, crossing);
                    }
                } else if (rule.kind == QLatin1String("across-features")) {
                    const QString to = featureOf(target.path);
                    // For this kind the to-list names layers that other features may include. A
                    // file in "printing" that includes one in "orders" is a breach unless the
                    // target's layer is listed. A file outside the features has an empty name and
                    // is held to the same test.
                    if (!to.isEmpty() && to != featureOf(file) && !layerIn(target.layer, rule.to)) {
                        add(rule, file, include.line, crossing);
                    }
                }
            }
        }
    }

    // The chain of includes from `file` to a header of a to-layer, or an
    // empty list. Follows the project's own headers; allowed includes are
    // not followed.
    QStringList chainTo(const Rule& rule, const QString& origin, const QString& file, QSet<QString>& visiting)
    {
        // The origin is part of the key because the way through depends on it: the same header may
        // be let through for one feature and followed for another.
        const QString key = rule.id + u'\n' + origin + u'\n' + file;
        if (const auto it = m_reach.constFind(key); it != m_reach.constEnd()) {
            return *it;
        }
        // The file is already on the current path, so the includes form a circle; returning here
        // keeps the recursion finite.
        if (visiting.contains(file)) {
            return {};
        }
        visiting.insert(file);
        QStringList found;
        const QList<Include> includes = includesIn(file);
        for (const Include& include : includes) {
            if (allowed(file, include)) {
                continue;
            }
            const Target target = targetOf(file, include);
            const QString here = file + u':' + QString::number(include.line);
            // Tested before the way through, so a header in a forbidden layer counts even if that
            // layer is listed in via too.
            if (!target.layer.isEmpty() && layerIn(target.layer, rule.to)) {
                found = {here + QStringLiteral(" includes ") + include.text + QStringLiteral(" [") + target.layer + u']'};
                break;
            }
            if (!target.layer.isEmpty() && layerIn(target.layer, rule.via) && featureOf(target.path) == origin) {
                continue; // the way the rule lets through: the feature's own layer
            }
            if (!target.path.isEmpty()) {
                // Outside headers have no path and are not opened; the search goes on through
                // project files alone.
                const QStringList below = chainTo(rule, origin, target.path, visiting);
                if (!below.isEmpty()) {
                    // Each level puts its own position in front, so a chain reads from the checked
                    // file to the forbidden header: "a.cpp:3", then "b.h:7 includes QLabel
                    // [qt.widgets]".
                    found = QStringList{here} + below;
                    break;
                }
            }
        }
        // Taken off the path again, so visiting holds just the files between the start and the
        // current one.
        visiting.remove(file);
        m_reach.insert(key, found);
        return found;
    }

    void checkReach(const Rule& rule, const QString& file, const QString& layer)
    {
        QSet<QString> visiting;
        const QStringList chain = chainTo(rule, featureOf(file), file, visiting);
        if (chain.isEmpty()) {
            return;
        }
        // The line of the file's own include that starts the chain.
        const int line = chain.first().section(u':', 1, 1).section(u' ', 0, 0).toInt();
        add(rule, file, line,
            QStringLiteral("reaches ") + rule.to.join(u' ') + QStringLiteral(" [") + layer + QStringLiteral("]: ")
                + chain.join(QStringLiteral(" → ")));
    }

    QRegularExpression callPattern(const QString& token)
    {
        auto it = m_callPatterns.constFind(token);
        if (it != m_callPatterns.constEnd()) {
            return *it;
        }
        const bool singleton = token == QLatin1String("::instance()");
        // The pattern adds the bracket itself, so "sl()" is cut to "sl". Group 1 catches a type in
        // front of the name; words such as return and co_await are shut out of it, so "return
        // sl()" stays a call. The lookbehind turns down "x.sl(", "p->sl(" and longer names ending
        // in "sl".
        const QString name = singleton ? QString() : token.chopped(token.endsWith(QStringLiteral("()")) ? 2 : 0);
        // A return type right before the name makes it the function's own
        // declaration or definition ("ServiceLocator& sl()", "Ticker&
        // Ticker::instance()", "Sources printingSources(…)").
        return *m_callPatterns.insert(
            token, QRegularExpression(
                       QStringLiteral(R"((\b(?!(?:return|co_return|co_await|co_yield|throw|else|case|do)\b)\w[\w:<>]*(?:\s*[&*]\s*|\s+))?)")
                       + (singleton ? QStringLiteral(R"((?<![\w.>])(?:\w+::)*((?!Q[A-Z])[A-Z]\w*)::instance\s*\()")
                                    : QStringLiteral(R"((?<![\w.>])(?:\w+::)*)") + QRegularExpression::escape(name)
                                        + QStringLiteral(R"(\s*\()"))));
    }

    // A token "name()" is a call of that function with any arguments; the
    // token "::instance()" is the instance() of any class of the project
    // (Qt's own classes, Q followed by a capital, do not count).
    void checkCall(const Rule& rule, const QString& file, const QString& layer, const QString& source)
    {
        // In a call rule the to-list names the layers where the call is permitted.
        if (rule.from.isEmpty() || layerIn(layer, rule.to)) {
            return;
        }
        const QString code = codeIn(file, source);
        for (const QString& token : rule.from) {
            const bool singleton = token == QLatin1String("::instance()");
            const QRegularExpression call = callPattern(token);
            for (auto it = call.globalMatch(code); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                // A type stands right before the name, so this is a declaration or definition and
                // not a call.
                if (!match.captured(1).isEmpty()) {
                    continue;
                }
                // For the singleton token the class found is filled in, for example
                // "Ticker::instance()". An allow row has to use that form, not the bare
                // "::instance()".
                const QString called = singleton ? match.captured(2) + QStringLiteral("::instance()") : token;
                if (m_allowed.contains(file + u'\n' + called)) {
                    continue;
                }
                // codeOnly keeps the line breaks, so counting those before the match gives the
                // line in the source file.
                const int line = int(code.left(match.capturedStart(0)).count(u'\n')) + 1;
                add(rule, file, line, QStringLiteral("calls ") + called + QStringLiteral(" [") + layer + u']');
            }
        }
    }

    // A file of a from-layer has a name that matches one of the patterns
    // ("*_module.*"), or is let stand by a "stays" row.
    void checkName(const Rule& rule, const QString& file)
    {
        if (m_stays.contains(file)) {
            return;
        }
        const QString name = file.section(u'/', -1);
        for (const QString& pattern : rule.to) {
            // The converted wildcard is anchored at both ends, so the whole file name has to
            // match: "*_module.*" takes "print_module.cpp" but not "module.cpp".
            if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)).match(name).hasMatch()) {
                return;
            }
        }
        m_breaches.append({rule.id, file, 0,
                           QStringLiteral("a file named other than ") + rule.to.join(QStringLiteral(" or "))
                               + QStringLiteral(" (") + rule.why + u')'});
    }

    const LayerMap& m_map;
    const SourceTree& m_tree;
    const WidgetHeaderTest& m_isWidgetHeader;
    QSet<QString> m_allowed;
    QSet<QString> m_stays;
    // Keyed by rule, origin and file, unlike the caches below, which depend on a folder, a file or
    // a token alone.
    QHash<QString, QStringList> m_reach;
    QHash<QString, std::optional<QString>> m_layers;
    QHash<QString, QList<Include>> m_includes;
    QHash<QString, QString> m_code;
    QHash<QString, QRegularExpression> m_callPatterns;
    QList<Breach> m_breaches;
};

// The brace blocks of a text that holds code only, each with its parent.
struct Block {
    // Both positions are offsets of the braces in the text that codeOnly returned.
    qsizetype open = 0;
    qsizetype close = 0;
    int parent = -1;
    bool function = false; // a function's or a lambda's body
};

// Whether the brace at `open` starts a function's or a lambda's body: after
// a parameter list that no if/for/while/switch/catch owns (and the
// qualifiers or trailing return type that may follow it), or right after a
// lambda's capture list.
bool opensFunctionBody(const QString& code, qsizetype open)
{
    static const QRegularExpression tail(
        QStringLiteral(R"(\)((?:\s*(?:const|noexcept|override|final|mutable|volatile|&&|&))*\s*(?:->\s*[\w:<>,\s*&]+)?)\s*$)"));
    static const QRegularExpression control(QStringLiteral(R"(\b(?:if|for|while|switch|catch)\s*$)"));
    // The patterns see at most 400 characters before the brace, which bounds the work done for
    // each one.
    const qsizetype from = std::max<qsizetype>(0, open - 400);
    const QString near = code.mid(from, open - from);
    if (near.trimmed().endsWith(u']')) {
        return true;
    }
    const QRegularExpressionMatch match = tail.match(near);
    if (!match.hasMatch()) {
        return false;
    }
    // The parameter list's own opening parenthesis.
    qsizetype at = from + match.capturedStart(0);
    // The walk starts on the closing bracket, so depth is 1 after the first step and returns to 0
    // at its partner. Nested pairs such as the one in "f(int a = g())" cancel out.
    int depth = 0;
    for (; at >= 0; --at) {
        if (code[at] == u')') {
            ++depth;
        } else if (code[at] == u'(' && --depth == 0) {
            break;
        }
    }
    const qsizetype start = std::max<qsizetype>(0, at - 40);
    // The word before the parameter list decides: "while (x) {" is turned down, "void f(int a)
    // const {" is taken. No partner found leaves at below 0 and also means no.
    return at > 0 && !control.match(code.mid(start, at - start)).hasMatch();
}

QList<Block> blocksOf(const QString& code)
{
    QList<Block> blocks;
    QList<int> open;
    for (qsizetype i = 0; i < code.size(); ++i) {
        if (code[i] == u'{') {
            // Blocks are stored in the order they open, so an outer block comes before those
            // inside it; functionAround relies on that. The end of the text serves as close until
            // the matching brace is found.
            blocks.append({i, code.size(), open.isEmpty() ? -1 : open.last(), opensFunctionBody(code, i)});
            // The stack holds indexes, not pointers, because appending to blocks may move its
            // elements.
            open.append(int(blocks.size() - 1));
        } else if (code[i] == u'}' && !open.isEmpty()) {
            blocks[open.takeLast()].close = i;
        }
    }
    return blocks;
}

// The innermost function body around `at`, or -1.
int functionAround(const QList<Block>& blocks, qsizetype at)
{
    int found = -1;
    for (int i = 0; i < blocks.size(); ++i) {
        // Blocks of an if or a loop are passed over, so a position inside one yields the function
        // that contains it.
        if (blocks[i].open < at && at < blocks[i].close && blocks[i].function) {
            found = i; // later blocks that hold `at` lie inside earlier ones
        }
    }
    return found;
}

// Whether a function body is a coroutine's: co_await, co_return or co_yield
// in it, outside the lambdas it holds.
bool isCoroutineBody(const QString& code, const QList<Block>& blocks, int body)
{
    static const QRegularExpression keyword(QStringLiteral(R"(\bco_(?:await|return|yield)\b)"));
    for (auto it = keyword.globalMatch(code, blocks[body].open); it.hasNext();) {
        const qsizetype at = it.next().capturedStart(0);
        if (at > blocks[body].close) {
            break;
        }
        // A co_await inside a nested lambda belongs to that lambda and does not make the outer
        // function a coroutine.
        if (functionAround(blocks, at) == body) {
            return true;
        }
    }
    return false;
}

// The text between the bracket at `close` and the one that opens it, or -1.
qsizetype openingOf(const QString& code, qsizetype close, QChar open, QChar shut)
{
    // Walks back from the closing bracket and returns the offset of its partner. Just the given
    // kind of bracket is counted, so other kinds in between do not matter.
    int depth = 0;
    for (qsizetype at = close; at >= 0; --at) {
        if (code[at] == shut) {
            ++depth;
        } else if (code[at] == open && --depth == 0) {
            return at;
        }
    }
    return -1;
}

// The offsets refer to the whole text, not to the stretch that was searched, so they can be
// compared with block positions.
struct LambdaHead {
    qsizetype captures = -1; // the '[' of the capture list
    QString captureList;
    QString parameterList;
    qsizetype parameters = -1; // the '(' of the parameter list, -1 without one
};

// The capture and parameter lists of the lambda whose body opens at `open`,
// none when the body is no lambda's.
std::optional<LambdaHead> lambdaHeadOf(const QString& code, qsizetype open)
{
    static const QRegularExpression tail(
        QStringLiteral(R"(\)(?:\s*(?:const|noexcept|mutable|&&|&))*\s*(?:->\s*[\w:<>,\s*&]+)?\s*$)"));
    const qsizetype from = std::max<qsizetype>(0, open - 400);
    const QString near = code.mid(from, open - from);
    LambdaHead head;
    qsizetype bracket = -1;
    if (near.trimmed().endsWith(u']')) {
        // A lambda without a parameter list: the last bracket before the brace closes the
        // captures, and parameters stays -1.
        bracket = from + near.lastIndexOf(u']');
    } else if (const QRegularExpressionMatch match = tail.match(near); match.hasMatch()) {
        const qsizetype close = from + match.capturedStart(0);
        head.parameters = openingOf(code, close, u'(', u')');
        if (head.parameters <= 0) {
            return std::nullopt;
        }
        head.parameterList = code.mid(head.parameters + 1, close - head.parameters - 1);
        const QString before = code.left(head.parameters).trimmed();
        // A name instead of a capture list before the parameters means an ordinary function.
        if (!before.endsWith(u']')) {
            return std::nullopt;
        }
        bracket = before.size() - 1;
    } else {
        return std::nullopt;
    }
    head.captures = openingOf(code, bracket, u'[', u']');
    if (head.captures < 0) {
        return std::nullopt;
    }
    head.captureList = code.mid(head.captures + 1, bracket - head.captures - 1);
    return head;
}

// The names a coroutine lambda is handed its object by: a QPointer or a
// weak_ptr among its parameters, or captured (declared as one before the
// lambda in the function around it, or made in the capture).
QStringList handedPointers(const QString& code, const QList<Block>& blocks, const LambdaHead& head)
{
    static const QRegularExpression parameter(
        QStringLiteral(R"((?:\bQPointer|\bweak_ptr)\s*<[^;{}()]*?>\s*(?:const\s*)?&?\s*(\w+)\s*(?:,|$))"));
    // Group 1 is the captured name and group 2 the initializer, if there is one. A bare "=" or "&"
    // has no name and does not match.
    static const QRegularExpression capture(QStringLiteral(R"(^\s*&?\s*(\w+)\s*(?:=\s*(.*))?$)"));
    QStringList names;
    for (auto it = parameter.globalMatch(head.parameterList); it.hasNext();) {
        names.append(it.next().captured(1));
    }
    const int around = functionAround(blocks, head.captures);
    // Just the enclosing function's text up to the lambda is searched, so a pointer declared in
    // another function or after the lambda is not taken for this one.
    const QString before = around < 0 ? QString() : code.mid(blocks[around].open, head.captures - blocks[around].open);
    int depth = 0;
    qsizetype start = 0;
    // The extra comma lets the loop finish the last capture in the same branch as the others.
    const QString list = head.captureList + u',';
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list[i];
        if (c == u'(' || c == u'<' || c == u'{' || c == u'[') {
            ++depth;
        } else if (c == u')' || c == u'>' || c == u'}' || c == u']') {
            --depth;
        } else if (c == u',' && depth == 0) {
            const QRegularExpressionMatch match = capture.match(list.mid(start, i - start));
            start = i + 1;
            if (!match.hasMatch() || match.captured(1) == u"this") {
                continue;
            }
            const QString name = match.captured(1);
            const QString made = match.captured(2);
            const QRegularExpression declared(
                QStringLiteral(R"((?:\bQPointer\s*<[^;{}()]*>|\bweak_ptr\s*<[^;{}()]*>)\s*(?:const\s*)?)")
                + QRegularExpression::escape(name)
                + QStringLiteral(R"(\b|\b)") + QRegularExpression::escape(name)
                + QStringLiteral(R"(\s*(?:=|\(|\{)\s*(?:QPointer\b|weak_from_this\s*\())"));
            // A plain capture is judged by its declaration in the text before, one with an
            // initializer by the initializer itself.
            if (made.isEmpty() ? declared.match(before).hasMatch()
                               : made.contains(QStringLiteral("QPointer")) || made.contains(QStringLiteral("weak_from_this"))
                                     || made.contains(QStringLiteral("weak_ptr"))) {
                names.append(name);
            }
        }
    }
    return names;
}

} // namespace

// Each file goes through three passes: fixed patterns that are wrong anywhere in a coroutine, a
// weak pointer kept in a local and locked later, and pointers handed to a coroutine lambda and
// read after its await. The hits are gathered by offset and turned into breaches at the end.
QList<Breach> handKeptCoroutines(const SourceTree& tree)
{
    static const QRegularExpression qpointer(
        QStringLiteral(R"(\bQPointer\s*(?:<[^;{}()]*>)?\s+\w+\s*(?:\(\s*this\s*\)|\{\s*this\s*\}|=\s*this\b))"));
    static const QRegularExpression sharedFromThis(QStringLiteral(R"(\bshared_from_this\s*\(\s*\))"));
    // The deliberate keep-alive: keepAliveUntilDone(shared_from_this()).
    static const QRegularExpression keptAlive(
        QStringLiteral(R"(\bkeepAliveUntilDone\s*\(\s*(shared_from_this)\s*\(\s*\)\s*\))"));
    static const QRegularExpression weakLocked(QStringLiteral(R"(\bweak_from_this\s*\(\s*\)\s*\.\s*lock\s*\()"));
    // Group 1 is the name of the local, from which the search for a later lock() is built.
    static const QRegularExpression weakKept(
        QStringLiteral(R"(\b(\w+)\s*(?:=|\(|\{)\s*(?:this\s*->\s*)?weak_from_this\s*\(\s*\))"));
    QList<Breach> out;
    for (const QString& file : tree.files()) {
        const QString source = tree.read(file);
        // A quick test on the raw text that spares most of the work for files without such
        // pointers. "_from_this" covers both shared_from_this and weak_from_this.
        if (!source.contains(QStringLiteral("QPointer")) && !source.contains(QStringLiteral("_from_this"))
            && !source.contains(QStringLiteral("weak_ptr"))) {
            continue;
        }
        const QString code = codeOnly(source);
        const QList<Block> blocks = blocksOf(code);
        QList<std::pair<qsizetype, QString>> found;
        const auto inCoroutine = [&](qsizetype at) {
            const int body = functionAround(blocks, at);
            return body >= 0 && isCoroutineBody(code, blocks, body);
        };
        QSet<qsizetype> keptOnPurpose;
        for (auto it = keptAlive.globalMatch(code); it.hasNext();) {
            // Stores where shared_from_this itself starts, not the call around it, because collect
            // compares the same offset.
            keptOnPurpose.insert(it.next().capturedStart(1));
        }
        const auto collect = [&](const QRegularExpression& pattern, const QString& what) {
            for (auto it = pattern.globalMatch(code); it.hasNext();) {
                const qsizetype at = it.next().capturedStart(0);
                if (inCoroutine(at) && !keptOnPurpose.contains(at)) {
                    found.append({at, QStringLiteral("keeps ") + what + QStringLiteral(" in a coroutine")});
                }
            }
        };
        collect(qpointer, QStringLiteral("a QPointer to this"));
        collect(sharedFromThis, QStringLiteral("shared_from_this()"));
        collect(weakLocked, QStringLiteral("a lock() of weak_from_this()"));
        // A weak_ptr kept in a local and locked later in the same body.
        for (auto it = weakKept.globalMatch(code); it.hasNext();) {
            const QRegularExpressionMatch kept = it.next();
            const int body = functionAround(blocks, kept.capturedStart(0));
            if (body < 0 || !isCoroutineBody(code, blocks, body)) {
                continue;
            }
            const QRegularExpression locked(QStringLiteral(R"(\b)") + QRegularExpression::escape(kept.captured(1))
                                            + QStringLiteral(R"(\s*\.\s*lock\s*\()"));
            // The search starts behind the declaration and stops at the end of the body, so a
            // variable of the same name in another function is not counted.
            for (auto use = locked.globalMatch(code, kept.capturedEnd(0)); use.hasNext();) {
                const qsizetype at = use.next().capturedStart(0);
                if (at > blocks[body].close) {
                    break;
                }
                if (functionAround(blocks, at) != body) {
                    continue; // locked in a callback the coroutine hands on
                }
                found.append({at, QStringLiteral("keeps a lock() of weak_from_this() in a coroutine")});
            }
        }
        // A coroutine lambda handed a QPointer or weak_ptr that it reads
        // after an await: the check an await through guardedQuietly makes.
        for (int body = 0; body < blocks.size(); ++body) {
            if (!blocks[body].function || !isCoroutineBody(code, blocks, body)) {
                continue;
            }
            const std::optional<LambdaHead> head = lambdaHeadOf(code, blocks[body].open);
            // The body belongs to a named function, which this pass does not look at.
            if (!head) {
                continue;
            }
            static const QRegularExpression await(QStringLiteral(R"(\bco_await\b)"));
            qsizetype firstAwait = -1;
            for (auto it = await.globalMatch(code, blocks[body].open); it.hasNext();) {
                const qsizetype at = it.next().capturedStart(0);
                if (at > blocks[body].close) {
                    break;
                }
                // An await inside a nested lambda suspends that lambda, so it is not taken as this
                // body's first await.
                if (functionAround(blocks, at) == body) {
                    firstAwait = at;
                    break;
                }
            }
            if (firstAwait < 0) {
                continue;
            }
            // The end of the statement that awaits: a read there comes after the await.
            const qsizetype afterAwait = code.indexOf(u';', firstAwait);
            // What a lambda inside takes is that lambda's: a callback's
            // context, not an await's.
            QList<std::pair<qsizetype, qsizetype>> innerHeads;
            // Blocks are ordered by where they open, so the ones inside this body follow it
            // directly and the loop can stop at the first that opens past its end.
            for (int inner = body + 1; inner < blocks.size() && blocks[inner].open < blocks[body].close; ++inner) {
                if (blocks[inner].function) {
                    if (const std::optional<LambdaHead> taken = lambdaHeadOf(code, blocks[inner].open)) {
                        innerHeads.append({taken->captures, blocks[inner].open});
                    }
                }
            }
            // The capture and parameter lists of an inner lambda stand before its brace, so
            // functionAround counts them to the outer body. This test takes them out again.
            const auto inInnerHead = [&](qsizetype at) {
                return std::any_of(innerHeads.cbegin(), innerHeads.cend(),
                                   [at](const auto& range) { return range.first < at && at < range.second; });
            };
            for (const QString& name : handedPointers(code, blocks, *head)) {
                const QRegularExpression read(QStringLiteral(R"(\b)") + QRegularExpression::escape(name) + QStringLiteral(R"(\b)"));
                for (auto it = read.globalMatch(code, afterAwait); it.hasNext();) {
                    const qsizetype at = it.next().capturedStart(0);
                    if (at > blocks[body].close) {
                        break;
                    }
                    if (functionAround(blocks, at) == body && !inInnerHead(at)) {
                        found.append({at, QStringLiteral("reads ") + name
                                              + QStringLiteral(", a QPointer or weak_ptr handed to a coroutine lambda, "
                                                               "after an await")});
                        // One breach for each name is enough; later reads of the same pointer are
                        // not listed.
                        break;
                    }
                }
            }
        }
        // The passes add their hits one after another, so sorting by offset puts them in the order
        // of the file.
        std::sort(found.begin(), found.end());
        for (const auto& [at, what] : found) {
            out.append({QStringLiteral("guarded-awaits"), file, int(code.left(at).count(u'\n')) + 1,
                        what + QStringLiteral(" (await through guardedBy or guardedQuietly, or keep it "
                                             "on purpose with keepAliveUntilDone(shared_from_this()))")});
        }
    }
    return out;
}

// A bad row is reported and left out, and the rows after it are still read. Passing null for
// errors drops the messages, not the checks.
LayerMap LayerMap::parse(const QString& text, QStringList* errors)
{
    LayerMap map;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        // Empty fields are skipped, so columns can be lined up with several tabs. A field left
        // empty therefore lowers the count, and the row fails the size test below.
        const QStringList fields = lines[i].split(u'\t', Qt::SkipEmptyParts);
        const auto fail = [&](const QString& why) {
            if (errors) {
                errors->append(QStringLiteral("line %1: %2").arg(i + 1).arg(why));
            }
        };
        const QString kind = fields.value(0).trimmed();
        const auto list = [](const QString& field) { return field.split(u' ', Qt::SkipEmptyParts); };
        if (kind == QLatin1String("folder") && fields.size() == 3) {
            map.m_folders.append({fields[1].trimmed(), fields[2].trimmed()});
        } else if (kind == QLatin1String("rule") && fields.size() == 6) {
            static const QStringList kinds = {QStringLiteral("never"), QStringLiteral("never-reach"),
                                              QStringLiteral("only"), QStringLiteral("across-features"),
                                              QStringLiteral("call"), QStringLiteral("files")};
            // The fields after the word "rule" are id, kind, from-list, to-list and reason. Both
            // lists are split at spaces.
            Rule rule{fields[1].trimmed(), fields[2].trimmed(), list(fields[3]), list(fields[4]), fields[5].trimmed(), {}};
            if (const qsizetype via = rule.to.indexOf(QStringLiteral("via")); via >= 0) {
                if (rule.kind != QLatin1String("never-reach")) {
                    fail(QStringLiteral("only a never-reach rule has a way through: ") + line);
                    continue;
                }
                // Has to be read before the to-list is cut. "qt.widgets via app.ui" leaves
                // "qt.widgets" in to and "app.ui" in via.
                rule.via = rule.to.mid(via + 1);
                rule.to = rule.to.mid(0, via);
            }
            if (!kinds.contains(rule.kind)) {
                fail(QStringLiteral("unknown rule kind ") + rule.kind);
                continue;
            }
            map.m_rules.append(rule);
        } else if (kind == QLatin1String("allow") && fields.size() == 4) {
            map.m_allowances.append({fields[1].trimmed(), fields[2].trimmed(), fields[3].trimmed()});
        } else if (kind == QLatin1String("stays") && fields.size() == 3) {
            map.m_stays.append({fields[1].trimmed(), fields[2].trimmed()});
        } else {
            fail(QStringLiteral("not a folder, rule, allow or stays row: ") + line);
        }
    }
    return map;
}

std::optional<QString> LayerMap::layerOf(const QString& folder) const
{
    const QStringList segments = folder.split(u'/');
    const FolderRow* best = nullptr;
    for (const FolderRow& row : m_folders) {
        const QStringList pattern = row.pattern.split(u'/');
        // A star stands for exactly one path segment, so a pattern matches folders of its own
        // depth and says nothing about those below.
        if (pattern.size() != segments.size()) {
            continue;
        }
        bool matches = true;
        for (qsizetype i = 0; i < pattern.size() && matches; ++i) {
            matches = pattern[i] == u"*" || pattern[i] == segments[i];
        }
        if (matches && (!best || row.pattern.count(u'*') < best->pattern.count(u'*'))) {
            best = &row;
        }
    }
    return best ? std::optional<QString>(best->layer) : std::nullopt;
}

// The pointer leads into the map's own list, so it is valid while the map lives unchanged. It is
// null for an unknown id.
const Rule* LayerMap::rule(const QString& id) const
{
    for (const Rule& rule : m_rules) {
        if (rule.id == id) {
            return &rule;
        }
    }
    return nullptr;
}

// Folders and files are listed once, here, while read() and isFile() go to the disk at each call.
// Paths are stored relative to the repository, the form the map's patterns use.
DiskTree::DiskTree(QString repository) : m_root(std::move(repository))
{
    const QDir root(m_root);
    const QString src = root.filePath(QStringLiteral("src"));
    // The iterator yields just what lies below src, so src itself is added by hand.
    m_folders.append(QStringLiteral("src"));
    for (QDirIterator it(src, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); it.hasNext();) {
        m_folders.append(root.relativeFilePath(it.next()));
    }
    for (QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        m_files.append(root.relativeFilePath(it.next()));
    }
    // The iterator promises no order; sorting keeps the reports the same from run to run.
    m_folders.sort();
    m_files.sort();
}

QStringList DiskTree::folders() const { return m_folders; }
QStringList DiskTree::files() const { return m_files; }

QString DiskTree::read(const QString& file) const
{
    QFile in(QDir(m_root).filePath(file));
    // A file that cannot be opened reads as empty text and so shows no includes and no calls.
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

bool DiskTree::isFile(const QString& path) const { return QFileInfo(QDir(m_root).filePath(path)).isFile(); }

QStringList MemoryTree::folders() const
{
    QSet<QString> folders;
    for (auto it = m_files.keyBegin(); it != m_files.keyEnd(); ++it) {
        // Climbs from each file to the top, so "src/app/ui/a.h" adds "src/app/ui", "src/app" and
        // "src". The set removes the repeats.
        for (QString folder = folderOf(*it); !folder.isEmpty(); folder = folderOf(folder)) {
            folders.insert(folder);
        }
    }
    QStringList out(folders.begin(), folders.end());
    out.sort();
    return out;
}

QStringList MemoryTree::files() const
{
    QStringList out = m_files.keys();
    out.sort();
    return out;
}

QString Breach::text() const
{
    // Gives "src/a.cpp:12: detail [rule]", or "src/a.cpp: detail [rule]" when the line is 0.
    return file + (line > 0 ? u':' + QString::number(line) : QString()) + QStringLiteral(": ") + detail + QStringLiteral(" [")
        + rule + u']';
}

QList<Breach> check(const LayerMap& map, const SourceTree& tree, const WidgetHeaderTest& isWidgetHeader)
{
    return Checker(map, tree, isWidgetHeader).run();
}

QStringList rowsWithoutFolder(const LayerMap& map, const SourceTree& tree)
{
    const QStringList folders = tree.folders();
    const QSet<QString> present(folders.begin(), folders.end());
    QStringList out;
    for (const FolderRow& row : map.folders()) {
        // Rows with a star are passed over, because such a pattern is not the name of one folder
        // and could not be found in the set.
        if (!row.pattern.contains(u'*') && !present.contains(row.pattern)) {
            out.append(row.pattern);
        }
    }
    return out;
}

// Puts one breach on a line; an empty list gives an empty string.
QString describe(const QList<Breach>& breaches)
{
    QStringList lines;
    for (const Breach& breach : breaches) {
        lines.append(breach.text());
    }
    return lines.join(u'\n');
}

} // namespace zarvo::layering
