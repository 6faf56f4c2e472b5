#pragma once

#include <QByteArray>
#include <QtGlobal>

// A repeatable stream of noise (xorshift), for pictures and texts without patterns.
class Noise
{
public:
    quint32 next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }

    QByteArray bytes(qsizetype size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char& byte : bytes)
            byte = char(next() >> 24);
        return bytes;
    }

private:
    quint32 m_state = 2463534242u;
};
