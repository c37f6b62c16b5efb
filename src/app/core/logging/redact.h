#pragma once

#include <QString>
#include <QStringList>

namespace zarvo {

// Replaces the values of secret-looking key/value pairs in free text by "***".
//
// A key counts as secret when one of its words (split at "_", "-" and
// camelCase humps, any case) is pin, password, passcode, secret, token, jwt,
// otp or authorization, or when it spells an API key (apikey, api_key,
// apiKey, "api key"). "tokens" or "pinned" are not secret words.
// The key, its quotes and the separator (":" or "=") are kept; a quoted value
// is replaced with its quotes; an unquoted one runs up to the first comma,
// closing brace, closing parenthesis or line break, which stay in place.
QString redactSecrets(const QString& text);

// Whether a key (a JSON member name, a header name…) names a secret by the
// rule above.
bool isSecretKey(const QString& key);

// The shape of a value's text form, for a log that must not hold what was
// typed: "Search(query: 0551234567, page: 2)" becomes
// "Search(query: <10>, page: <1>)". The class name and the top-level field
// names stay; every value becomes its length in UTF-16 units, except the
// values of the fields named in `safeFields`, which stay as they are. A text
// that does not start with a class name becomes its length alone ("<12>").
QString shapeOf(const QString& text, const QStringList& safeFields = {});

// First `length` UTF-16 code units of a text, nothing added.
QString cutText(const QString& text, int length);

} // namespace zarvo
