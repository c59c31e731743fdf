#pragma once

#include "bsCobranca.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace cnabtest {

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

} // namespace cnabtest
