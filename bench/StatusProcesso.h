#pragma once
// What the kernel says of this process's memory, for the resident peaks the bench prints.
#include <QByteArray>
#include <QFile>
#include <QString>

// A field of /proc/self/status in kB (VmRSS, VmHWM), or -1.
inline qint64 statusKb(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefixo = QByteArray(campo) + ':';
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith(prefixo))
            return l.mid(prefixo.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}
