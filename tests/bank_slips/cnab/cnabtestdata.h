#pragma once

#include "bsCobranca.h"
#include "filelines.h"
#include "filerecords.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace cnabtest {

// The sample assignor of banks 341 and 653 (account 0057 / 12345-7), bank
// `banco`.
void cedente341(bank_slips::TbsTitulo &t, const QString &banco);

// The sample batches that tests/fixtures/bank_slips/cnab/make_fixtures.py
// turns into the expected remittance files; both sides must list the same
// values.
std::unique_ptr<bank_slips::TbsCobranca> lote341(const QString &banco, int titulos = 2);
std::unique_ptr<bank_slips::TbsCobranca> lote104Cnab240();
std::unique_ptr<bank_slips::TbsCobranca> lote104Cnab400();

QString fixturePath(const QString &name);
QByteArray readBytes(const QString &path);
// The lines of a fixture without their CR LF.
QStringList fixtureLines(const QString &name);

// Records and lines as text, one character per byte, and back.
QStringList linesOf(const bank_slips::FileRecords &records);
QStringList linesOf(const bank_slips::FileLines &lines);
bank_slips::FileLines fileLines(const QStringList &lines);

} // namespace cnabtest
