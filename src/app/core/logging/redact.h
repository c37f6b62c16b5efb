#pragma once

#include <QString>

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

// First `length` UTF-16 code units of a text, nothing added.
QString cutText(const QString& text, int length);

} // namespace zarvo
