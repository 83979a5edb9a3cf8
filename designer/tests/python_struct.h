// Record bytes the tests build themselves with Python's struct module.
#pragma once

#include <QByteArray>
#include <QProcess>

#include <string>

namespace designer::testing {

// The bytes a Python script leaves in out, a bytearray that starts as base.
inline std::string pythonStruct(const std::string& base, const std::string& script)
{
    const QByteArray hex = QByteArray::fromStdString(base).toHex();
    const std::string program = "import struct, sys\nout = bytearray.fromhex('" + hex.toStdString() + "')\n" + script +
                                "\nsys.stdout.write(out.hex())\n";
    QProcess p;
    p.start("python3", {"-c", QString::fromStdString(program)});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return "(python3 failed: " + p.readAllStandardError().toStdString() + ")";
    return QByteArray::fromHex(p.readAllStandardOutput()).toStdString();
}

}  // namespace designer::testing
