/*
 * Points the process's stderr descriptor at a temporary file until take or the destructor restores
 * it, which also catches code that writes to the descriptor directly.
 */
#pragma once

#include <QByteArray>
#include <cstdio>
#include <unistd.h>

namespace zarvo::test {

// Everything written to standard error while it lives.
class StderrCapture {
public:
    StderrCapture() : m_file(std::tmpfile())
    {
        std::fflush(stderr);
        m_saved = dup(fileno(stderr));
        dup2(fileno(m_file), fileno(stderr));
    }
    ~StderrCapture() { restore(); }
    QByteArray take()
    {
        restore();
        return peek();
    }
    // What was written so far, while capturing goes on.
    QByteArray peek()
    {
        std::fflush(stderr);
        // The redirected descriptor shares this file's offset. Reading to the end leaves it there,
        // so later output is appended and the next peek returns everything again.
        std::rewind(m_file);
        QByteArray out;
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, m_file)) {
            out.append(buffer, qsizetype(n));
        }
        return out;
    }

private:
    void restore()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            dup2(m_saved, fileno(stderr));
            close(m_saved);
            m_saved = -1;
        }
    }
    std::FILE* m_file;
    int m_saved = -1;
};

} // namespace zarvo::test
